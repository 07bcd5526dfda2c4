// Random bytes into the teletype emulator, with escapes that run any emulator command with
// random parameters, change the sizes, or drag a selection (terminal_fuzz_input.h). Nothing may
// crash or step outside the planes.
#include <cstddef>
#include <cstdint>

#include "terminal_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  terminal::TZlTTYEmulator tty;
  terminal_fuzz::RunInput(tty, data, size);
  volatile unsigned sink = terminal_fuzz::SumCells(tty.Buffer());
  (void)sink;
  return 0;
}
