/*
 * Maps library result codes to user texts. A code is first reduced to a key and looked up by
 * bisection in the table of known rows. Failing that, it is checked against the named groups,
 * which give the group's name and the key. MessageOrSystemText then falls back to the operating
 * system's description and finally to the operating-system group's name. Every text returned is
 * cut to kMaxText characters, and an empty string means no source had one.
 */
#include "message_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace portlib {

namespace {

// The rows whose texts are known; every other code of a group is named by its group below.
constexpr TMessageEntry kMessages[] = {
    {0, "OK"},
    {-2, "File not found"},
    {-8, "Insufficient memory"},
    {-100, "Attempt to read beyond end of file"},
    {-161, "Device read error"},
    {-162, "General failure"},
    {-1001, "Bad handle passed to com function"},
    {-1002, "Bad argument passed to function"},
    {-1003, "Got quit message"},
    {-1004, "Terminal buffer greater than 65521"},
    {-1005, "ComPort component not assigned"},
    {-1006, "Internal error creating window class"},
    {-1007, "Modem component not assigned"},
    {-1008, "Phonebook component not assigned"},
    {-1009, "Component not compatible with WinSock"},
    {-2001, "ie_BadId - Specified comport doesn't exist"},
    {-2002, "ie_Baudrate - unsupported baud rate"},
    {-2003, "ie_Bytesize - invalid byte size"},
    {-2004, "ie_Default - error in default parameters"},
    {-2005, "ie_Hardware - Specified comport in use"},
    {-2006, "ie_Memory - unable to allocate queues"},
    {-2007, "ie_NOpen - device not open"},
    {-2008, "ie_Open - device already open"},
    {-2009, "No more handles, can't open port"},
    {-2010, "No timers available"},
    {-2011, "The ComNumber property of the TZlComPort has not been set"},
    {-2012, "Comport was not opened by Tapi"},
    {-3001, "No device layer specified"},
    {-3002, "Function not supported by driver"},
    {-3003, "EnableCommNotification failed"},
    {-3004, "Failed to put entire block"},
    {-3005, "Failed to get entire block"},
    {-3006, "Output buffer too small for block"},
    {-3007, "Buffer is empty"},
    {-3008, "Tracing not enabled"},
    {-3009, "Logging not enabled"},
    {-3010, "Base address not set"},
    {-4001, "StartModem has not been called"},
    {-4021, "Invalid modemcap file"},
    {4101, "Are you sure you want to delete this entry?"},
    {4301, "Cycling dial attempt . . ."},
    {4500, "OpenPort"},
    {4503, "DeviceConnected"},
    {4843, "Finished"},
    {-5001, "No more trigger slots"},
    {-5002, "Data trigger too long"},
    {-5003, "Bad trigger handle"},
    {-5501, "Start string is empty"},
    {-5506, "Packet too long"},
    {-6001, "Bad format in file list"},
    {-6006, "Fatal time out"},
    {-6016, "Protocol aborted"},
    {-7001, "Key string too long"},
    {-7014, "Bad field index in INI component"},
    {-7500, "No state machine specified"},
    {-8002, "Bad graphics format"},
    {-8053, "Invalid page number specified for fax"},
    {-8070, "Fax failed at page end"},
    {-8300, "Mobile equipment failure"},
    {-8500, "Unknown error"},
    {9002, "Error loading Winsock DLL"},
    {9003, "Incorrect version of Winsock"},
    {9004, "Winsock not initialized - %s"},
    {9005, "Specified port is not valid"},
    {9006, "Cannot change parameter while socket is connected"},
    {9007, "Cannot resolve destination address"},
    {10004, "Interrupted function call"},
    {10093, "WSAStartUp not yet called"},
    {10101, "WSAEDISCON"},
    {11001, "Host not found"},
    {13501, "Line is idle"},
    {13599, "Dial failed/no connection"},
    {13600, "Waiting for retry in %d seconds"},
    {13670, "Cancelled"},
    {-13801, "Already allocated"},
    {-13928, "TAPI already open, dialing or answering"},
    {-13980, "Failed to find/load RASAPI32.DLL"},
    // Dispatch log: entry kinds (15001 + kind) and subkinds (15100 + subkind).
    {15001, "No event"},
    {15002, "Dispatch"},
    {15003, "Trigger"},
    {15004, "Error"},
    {15005, "Thread"},
    {15006, "TrigAllc"},
    {15007, "TrigDisp"},
    {15008, "TrgHdAlc"},
    {15009, "TrgHdDsp"},
    {15010, "TrDatChg"},
    {15101, "ReadCom"},
    {15102, "WriteCom"},
    {15103, "Line status"},
    {15104, "Modem status"},
    {15105, "Avail"},
    {15106, "Timer"},
    {15107, "Data"},
    {15108, "Status"},
    {15109, "Start"},
    {15110, "Exit"},
    {15111, "Sleep"},
    {15112, "Wake"},
    {15113, "Data"},
    {15114, "Timer"},
    {15115, "Status"},
    {15116, "Avail"},
    {15117, "Window"},
    {15118, "Procedure"},
    {15119, "Method"},
    {15501, "Time      Type      SubType       Data      OtherData"},
    {15502, "--------  --------  ------------  --------  ---------"},
    {15601, "DCTS "},
    {15608, "DCD "},
    {15742, "Character Set"},
};

// A named range of keys, both ends inclusive, for codes that have no row of their own.
struct TMessageGroup {
  int32_t Low, High;  // absolute values
  std::string_view Name;
};

// The table's groups. The operating-system group comes first and is named only after the
// system's own text was tried.
constexpr TMessageGroup kOsGroup{0, 162, "I/O error"};
// MessageForCode searches these in order and the first range holding the key names it; the
// operating-system group is kept out of this list, so a key such as 5 gets no text from
// MessageForCode.
constexpr TMessageGroup kGroups[] = {
    {1001, 1009, "Library error"},
    {2001, 2012, "Port open error"},
    {3001, 3010, "Serial device error"},
    {4001, 4021, "Modem error"},
    {4101, 4843, "Modem status"},
    {5001, 5003, "Trigger error"},
    {5501, 5506, "Data packet error"},
    {6001, 6016, "Protocol error"},
    {7001, 7014, "INI database error"},
    {7500, 7502, "State machine error"},
    {8001, 8500, "Fax error"},
    {9001, 9007, "Socket error"},
    {10000, 11004, "Winsock error"},
    {13501, 13670, "Telephony status"},
    {13801, 13980, "Telephony error"},
    {15001, 15742, "Log text"},
};

// The cap on every text returned, applied by Cut, Numbered and Tidy.
constexpr size_t kMaxText = 255;

// The code's low 16 bits taken as a signed value, then made positive: -8010 gives 8010, and
// 0x10005 keeps only its low word, giving 5.
int32_t TableKey(int32_t code) { return std::abs(static_cast<int32_t>(static_cast<int16_t>(code))); }

std::string Cut(std::string_view text) { return std::string(text.substr(0, kMaxText)); }

// Group name, one blank and the number, e.g. "Fax error 8010", cut to kMaxText.
std::string Numbered(std::string_view name, int32_t number) {
  return Cut(std::string(name) + " " + std::to_string(number));
}

// Control characters become blanks and runs of blanks one blank.
std::string Tidy(std::string_view text) {
  std::string out;
  // The cut comes first, so tidying can only shorten the text further.
  for (char c : text.substr(0, kMaxText)) {
    char d = static_cast<unsigned char>(c) < 32 ? ' ' : c;
    // A blank is dropped only right after another blank, so "a\n\tb" gives "a b"; a single leading
    // blank stays.
    if (d == ' ' && !out.empty() && out.back() == ' ') continue;
    out += d;
  }
  return out;
}

std::string SystemText(int32_t number) {
  // glibc's untranslated description; a null result for an unknown number becomes the empty
  // string.
  const char* text = strerrordesc_np(number);
  return text ? Tidy(text) : std::string();
}

}  // namespace

std::span<const TMessageEntry> MessageTable() { return kMessages; }

std::string MessageForCode(int32_t code) {
  // Example: code -8010 gives key 8010. The bisection stops at row -8053, the first whose absolute
  // value is not below 8010. That row does not match, so the groups name the code "Fax error
  // 8010". Code 2 finds its own row, "File not found".
  int32_t key = TableKey(code);
  // Bisection over the rows, ordered by absolute value.
  auto row = std::lower_bound(std::begin(kMessages), std::end(kMessages), key,
                              [](const TMessageEntry& e, int32_t k) { return std::abs(e.Number) < k; });
  if (row != std::end(kMessages) && std::abs(row->Number) == key) return Cut(row->Text);
  for (const auto& group : kGroups)
    if (key >= group.Low && key <= group.High) return Numbered(group.Name, key);
  // Keys that fall in no group, including those only in the operating-system group, yield empty.
  return {};
}

std::string MessageOrSystemText(int32_t code) {
  std::string text = MessageForCode(code);
  if (!text.empty()) return text;
  // The absolute value of the whole code, not of its 16-bit key, is what the system is asked
  // about.
  int32_t number = std::abs(code);
  text = SystemText(number);
  // Only when the system has no text does a number from 0 to 162 become "I/O error" followed by
  // the number.
  if (text.empty() && number >= kOsGroup.Low && number <= kOsGroup.High)
    text = Numbered(kOsGroup.Name, number);
  return text;
}

}  // namespace portlib
