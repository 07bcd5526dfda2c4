#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Replaces the file with the given bytes: they go to a temporary file in the same folder, which
// is flushed to disk and renamed over the target, so a failure never leaves half a file behind.
// An existing file keeps its permissions; a link is followed and kept. Throws SystemError whose
// text is "Cannot <create|write|replace> <file>: <cause>"; the temporary is removed then.
void writeFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace platform
