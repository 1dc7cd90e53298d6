// Runs the whole viewer on arbitrary file bytes and an arbitrary key script: no input may
// crash it, read outside the portion or write outside the screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/simulated_pc.h"
#include "state/viewer.h"

namespace {

// Keys a user can press besides plain characters, as the keyboard delivers them.
constexpr vardex::KeyStroke kKeys[] = {
    {0x0D, 0x1C}, {0x08, 0x0E}, {0x09, 0x0F}, {0, 0x3B}, {0, 0x3C}, {0, 0x3D}, {0, 0x3E},
    {0, 0x3F},    {0, 0x40},    {0, 0x41},    {0, 0x42}, {0, 0x43}, {0, 0x47}, {0, 0x48},
    {0, 0x49},    {0, 0x4B},    {0, 0x4D},    {0, 0x4F}, {0, 0x50}, {0, 0x51}, {0, 0x52},
    {0, 0x53},    {0, 0x54},    {0, 0x75},    {0, 0x77}, {0, 0x00},
};

// Printable bytes are typed as characters; every other byte chooses a key of the table.
std::string KeyScript(std::string_view bytes) {
  std::string script;
  for (unsigned char b : bytes) {
    if (b >= 0x20 && b < 0x7F && b != '<') {
      script += static_cast<char>(b);
      continue;
    }
    const vardex::KeyStroke& key = kKeys[b % std::size(kKeys)];
    char name[16];
    if (key.character != 0) {
      std::snprintf(name, sizeof name, "<x:%02X>", key.character);
    } else {
      std::snprintf(name, sizeof name, "<scan:%02X>", key.scan);
    }
    script += name;
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte splits the rest into the key script and the file.
  if (size < 1) return 0;
  size_t keyBytes = std::min<size_t>(data[0], size - 1);
  std::string_view keys(reinterpret_cast<const char*>(data) + 1, keyBytes);
  std::string_view file(reinterpret_cast<const char*>(data) + 1 + keyBytes, size - 1 - keyBytes);

  vardex::SimulatedPc pc;
  pc.WriteFile("f", file);
  pc.SetCommandTail(" f");
  pc.Type(KeyScript(keys));
  vardex::Viewer viewer(pc);
  try {
    viewer.Run();
  } catch (const vardex::KeyScriptEnded&) {
  }
  return 0;
}
