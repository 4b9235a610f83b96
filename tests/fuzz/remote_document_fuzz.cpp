// libFuzzer target for the remote-configuration document: any bytes are refused whole with a reason
// or give values that serialize and read back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "sdk/remoteconfig/RemoteDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sdk::RemoteDocument document = sdk::RemoteDocument::Parse(text);
    if (!document.values) {
        fuzz::Check(!document.problem.empty());
        return 0;
    }
    const sdk::RemoteDocument again =
        sdk::RemoteDocument::Parse(sdk::RemoteDocument::Serialize(*document.values));
    fuzz::Check(again.values.has_value());
    fuzz::Check(*again.values == *document.values);
    sdk::RemoteDocument::CheckKinds(*document.values, *document.values);
    return 0;
}
