// The headless runner's script reader: any text is read whole or refused with the line named;
// what it accepts is within what the runner can carry out.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "hosts/shared/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<hosts::ScriptCommand> commands;
    std::string error;
    if (!hosts::parseScript(text, commands, error)) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        return 0;
    }
    for (const hosts::ScriptCommand& c : commands) {
        FUZZ_CHECK(c.frames >= 0 && c.frames <= hosts::kMaxScriptFrames);
        FUZZ_CHECK(std::isfinite(c.x1) && std::isfinite(c.y1) && std::isfinite(c.x2) &&
                   std::isfinite(c.y2));
        if (c.kind == hosts::ScriptCommand::Kind::Surface) {
            FUZZ_CHECK(c.width >= 1 && c.width <= hosts::kMaxSurfaceSide);
            FUZZ_CHECK(c.height >= 1 && c.height <= hosts::kMaxSurfaceSide);
        }
    }
    return 0;
}
