/*
 * Ties each column name of the notification table to the ContentNotification field it fills, so
 * that CSVSerializer can build rows from text by name.
 */
#include "game/services/ContentNotification.h"

namespace game {

const CsvFieldTable<ContentNotification>& ContentNotification::CsvFields() {
    using C = ContentNotification;
    // Built on the first call and kept until the program ends, so the returned reference may be
    // held.
    static const CsvFieldTable<C> fields = {
        CsvCell("type", &C::type),
        CsvCell("idChannel", &C::idChannel),
        CsvCell("id", &C::id),
        CsvCell("chanelName", &C::chanelName),
        CsvCell("chanelDescription", &C::chanelDescription),
        CsvCell("title", &C::title),
        CsvCell("subtitle", &C::subtitle),
        CsvCell("content", &C::content),
        CsvCell("isRepeat", &C::isRepeat),
        CsvCell("timeHours", &C::timeHours),
        CsvCell("timeMinutes", &C::timeMinutes),
        CsvCell("timeSeconds", &C::timeSeconds),
        CsvCell("intervalTime", &C::intervalTime),
        CsvCell("smallIcon", &C::smallIcon),
        CsvCell("largeIcon", &C::largeIcon),
    };
    return fields;
}

}  // namespace game
