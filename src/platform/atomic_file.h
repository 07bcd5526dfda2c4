#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Replaces the file with the given bytes: they go to a temporary file in the same folder, which
// is flushed to disk and renamed over the target, so a failure never leaves half a file behind.
// The temporary file has the existing file's permissions, owner and group (as far as the user
// may set them; without the group, its group has what other users have) before a byte is
// written, so a secret never sits in a file more users can read; a new file gets 0666 less the
// umask. A link is followed and kept, also when its target does not exist yet: the target is
// created. Temporary files of the target left by saves that were
// killed are removed first. Throws SystemError whose text is
// "Cannot <create|write|replace> <file>: <cause>"; the temporary is removed then.
void writeFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace platform
