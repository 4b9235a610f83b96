/*
 * Pins down how one remote value reads as text, integer, floating-point number or boolean, and how
 * a JSON document becomes a set of such values. RemoteDocument::Parse gives either the whole set
 * or a problem text, CheckKinds compares values with the registered defaults, and Serialize writes
 * a set that Parse can read back. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/remoteconfig/RemoteDocument.h"
#include "sdk/remoteconfig/RemoteValue.h"

namespace sdk_test {
namespace {

using sdk::RemoteValue;

// Each row holds one value and its four readings. An empty optional means the value has no reading
// of that kind, which differs from reading as 0 or false.
TEST(RemoteValue, EachKindReadsAsTheUsualRemoteConfigurationRulesSay) {
    struct Case {
        RemoteValue value;
        std::string text;
        std::optional<int64_t> asLong;
        std::optional<double> asDouble;
        std::optional<bool> asBool;
    };
    // 90.0 is whole, so it reads as the integer 90, while 20.5 is not cut down to 20 and 1e300 is
    // too large for int64_t. A text must be a plain number from end to end, so " 5", "+5" and
    // "0x10" give none. Twenty nines overflow int64_t but round to the double 1e20. Of the numbers
    // only 0 and 1 read as booleans; the boolean words ignore case, and the empty text is false.
    const std::vector<Case> cases = {
        {int64_t{20}, "20", 20, 20.0, std::nullopt},
        {int64_t{0}, "0", 0, 0.0, false},
        {int64_t{1}, "1", 1, 1.0, true},
        {int64_t{-7}, "-7", -7, -7.0, std::nullopt},
        {20.5, "20.5", std::nullopt, 20.5, std::nullopt},
        {90.0, "90", 90, 90.0, std::nullopt},
        {1e300, "1e+300", std::nullopt, 1e300, std::nullopt},
        {true, "true", std::nullopt, std::nullopt, true},
        {false, "false", std::nullopt, std::nullopt, false},
        {std::string("39"), "39", 39, 39.0, std::nullopt},
        {std::string("2.5"), "2.5", std::nullopt, 2.5, std::nullopt},
        {std::string(" 5"), " 5", std::nullopt, std::nullopt, std::nullopt},
        {std::string("5 "), "5 ", std::nullopt, std::nullopt, std::nullopt},
        {std::string("+5"), "+5", std::nullopt, std::nullopt, std::nullopt},
        {std::string("0x10"), "0x10", std::nullopt, std::nullopt, std::nullopt},
        {std::string("inf"), "inf", std::nullopt, std::nullopt, std::nullopt},
        {std::string("nan"), "nan", std::nullopt, std::nullopt, std::nullopt},
        {std::string("99999999999999999999"), "99999999999999999999", std::nullopt, 1e20, std::nullopt},
        {std::string("TRUE"), "TRUE", std::nullopt, std::nullopt, true},
        {std::string("Yes"), "Yes", std::nullopt, std::nullopt, true},
        {std::string("on"), "on", std::nullopt, std::nullopt, true},
        {std::string("t"), "t", std::nullopt, std::nullopt, true},
        {std::string("Off"), "Off", std::nullopt, std::nullopt, false},
        {std::string("n"), "n", std::nullopt, std::nullopt, false},
        {std::string(""), "", std::nullopt, std::nullopt, false},
        {std::string("soon"), "soon", std::nullopt, std::nullopt, std::nullopt},
        {std::string("Mode4,Mode2"), "Mode4,Mode2", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The kind is part of the trace because the text alone does not tell whether 39 was a
        // number or a text.
        SCOPED_TRACE("value \"" + c.text + "\" (" + sdk::KindName(c.value) + ")");
        EXPECT_EQ(sdk::RemoteText(c.value), c.text);
        EXPECT_EQ(sdk::RemoteLong(c.value), c.asLong);
        EXPECT_EQ(sdk::RemoteDouble(c.value), c.asDouble);
        EXPECT_EQ(sdk::RemoteBool(c.value), c.asBool);
    }
}

TEST(RemoteValue, OnlyTextsBooleansAndNumbersThatFitComeFromJson) {
    using nlohmann::json;
    EXPECT_EQ(sdk::RemoteValueFromJson(json("a")), RemoteValue(std::string("a")));
    EXPECT_EQ(sdk::RemoteValueFromJson(json(true)), RemoteValue(true));
    EXPECT_EQ(sdk::RemoteValueFromJson(json(-3)), RemoteValue(int64_t{-3}));
    // 9223372036854775807 is the largest int64_t, so it fits although it arrives unsigned. One
    // more, in the refused list below, must give no value instead of wrapping to a negative number
    // or turning into a double.
    EXPECT_EQ(sdk::RemoteValueFromJson(json(uint64_t{9223372036854775807ull})),
              RemoteValue(int64_t{9223372036854775807ll}));
    EXPECT_EQ(sdk::RemoteValueFromJson(json(0.25)), RemoteValue(0.25));
    for (const json& refused :
         {json(nullptr), json::object(), json::array(), json(uint64_t{9223372036854775808ull})}) {
        SCOPED_TRACE(refused.dump());
        EXPECT_FALSE(sdk::RemoteValueFromJson(refused));
    }
}

TEST(RemoteDocument, AFlatObjectOfScalarsIsReadAndAnythingElseIsRefusedWhole) {
    sdk::RemoteDocument good = sdk::RemoteDocument::Parse(
        R"({"inter_delay": 25, "OffMode2": "Ghost,Old", "IsOffAds": true, "CollapsibleDelay": 1.5, "x": ""})");
    ASSERT_TRUE(good.values) << good.problem;
    EXPECT_EQ(good.values->size(), 5u);
    EXPECT_EQ(good.values->at("inter_delay"), RemoteValue(int64_t{25}));
    EXPECT_EQ(good.values->at("OffMode2"), RemoteValue(std::string("Ghost,Old")));
    EXPECT_EQ(good.values->at("IsOffAds"), RemoteValue(true));
    EXPECT_EQ(good.values->at("CollapsibleDelay"), RemoteValue(1.5));
    // An empty object is a valid document with no values, which is not the same as a refused one;
    // value() would throw if nothing had been read.
    EXPECT_TRUE(sdk::RemoteDocument::Parse("{}").values.value().empty());

    struct Case {
        const char* text;
        const char* problem;
    };
    // Four groups: text that is not JSON, including a byte that is not valid UTF-8 and a complete
    // object with more after it; JSON whose top level is no object; values that are not scalars or
    // do not fit, such as 18446744073709551615, the largest uint64_t; and a repeated key, refused
    // so that neither 1 nor 2 wins silently.
    const std::vector<Case> refused = {
        {"", "malformed JSON"},
        {"{\"a\": 1", "malformed JSON"},
        {"{\"a\": 1,}", "malformed JSON"},
        {"{'a': 1}", "malformed JSON"},
        {"{\"a\": 1} trailing", "malformed JSON"},
        {"{\"a\": \"\xff\"}", "malformed JSON"},
        {"<html>502 Bad Gateway</html>", "malformed JSON"},
        {"[1, 2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {"null", "not a JSON object"},
        {R"({"a": 1, "b": {"c": 2}})", R"(value of "b" is object)"},
        {R"({"a": [1]})", R"(value of "a" is array)"},
        {R"({"a": null})", R"(value of "a" is null)"},
        {R"({"a": 18446744073709551615})", R"(value of "a" is a number out of range)"},
        {R"({"a": 1, "a": 2})", R"(key "a" appears more than once)"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        sdk::RemoteDocument d = sdk::RemoteDocument::Parse(c.text);
        EXPECT_FALSE(d.values);
        // Looks for a part of the problem text, so the message may carry more detail, such as a
        // position.
        EXPECT_NE(d.problem.find(c.problem), std::string::npos) << d.problem;
    }
}

// The values are picked for what writing could lose: the sign of -4, enough digits of 0.1 to get
// the same double back, and a quote and a line break that need escaping.
TEST(RemoteDocument, SerializedValuesReadBackTheSame) {
    sdk::RemoteValues values = {{"a", int64_t{-4}}, {"b", 0.1}, {"c", std::string("x\"y\n")}, {"d", false}};
    sdk::RemoteDocument back = sdk::RemoteDocument::Parse(sdk::RemoteDocument::Serialize(values));
    ASSERT_TRUE(back.values) << back.problem;
    EXPECT_EQ(*back.values, values);
}

// What counts is whether the value can be read as the kind of the default, not whether it has that
// kind. "15" suits the integer "n", and 1 suits the boolean "b" where 2 does not. A text default
// takes numbers and booleans too, and a key without a default is not checked.
TEST(RemoteDocument, AValueMustReadInTheKindOfItsRegisteredDefault) {
    const sdk::RemoteValues defaults = {{"n", int64_t{20}}, {"f", 30.0}, {"b", false}, {"t", std::string()}};
    struct Case {
        const char* key;
        RemoteValue value;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"n", 2.5, true},
        {"n", std::string("15"), true},
        {"n", std::string("soon"), false},
        {"n", true, false},
        {"f", int64_t{3}, true},
        {"b", std::string("yes"), true},
        {"b", int64_t{1}, true},
        {"b", int64_t{2}, false},
        {"b", std::string("maybe"), false},
        {"t", int64_t{5}, true},
        {"t", true, true},
        {"unknown", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + sdk::RemoteText(c.value));
        // Each value is checked on its own, so a problem can only concern this key. An empty
        // result means it fits.
        std::string problem = sdk::RemoteDocument::CheckKinds({{c.key, c.value}}, defaults);
        EXPECT_EQ(problem.empty(), c.fits) << problem;
        if (!c.fits) {
            EXPECT_NE(problem.find(std::string("\"") + c.key + "\""), std::string::npos) << problem;
        }
    }
}

}  // namespace
}  // namespace sdk_test
