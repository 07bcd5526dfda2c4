/*
 * Checks the message table and CheckErrorCode. Messages are looked up by absolute value, with
 * codes reduced to 16 bits, and codes with no row of their own fall back to a group text with the
 * number. MessageOrSystemText adds system texts for codes the table lacks. CheckErrorCode returns
 * zero and positive codes unchanged, and returns any code while the component is loading.
 * Otherwise it raises the exception class picked by the code; codes with no class raise the base
 * EZlException with ErrorCode 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <typeinfo>

#include "portlib/base_component.h"
#include "portlib/errors.h"
#include "portlib/message_table.h"

namespace portlib {
namespace {

// Absolute values must rise strictly, so no two rows share a magnitude and a lookup that ignores
// the sign finds at most one row.
TEST(MessageTable, RowsAreSortedAndUniqueByAbsoluteValue) {
  auto rows = MessageTable();
  ASSERT_FALSE(rows.empty());
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(std::abs(rows[i - 1].Number), std::abs(rows[i].Number)) << rows[i].Text;
}

struct TextCase {
  const char* name;
  int32_t code;
  std::string text;
};

// Worked case for reduced_to_16_bits: 81278 - 65536 = 15742, which is why -81278 gets the same
// text as 15742. Codes in the system group get an empty string here.
TEST(MessageTable, MessageForCode) {
  const TextCase cases[] = {
      {"ok", 0, "OK"},
      {"open_error", -2008, "ie_Open - device already open"},
      {"sign_ignored", 2008, "ie_Open - device already open"},
      {"log_text", 15742, "Character Set"},
      {"negative_log_text", -15742, "Character Set"},
      {"reduced_to_16_bits", -81278, "Character Set"},
      {"read_failure", -161, "Device read error"},
      {"group_without_own_text", -8010, "Fax error 8010"},
      {"status_group", 4102, "Modem status 4102"},
      {"system_group_left_to_the_system", -13, ""},
      {"outside_every_group", 12000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageForCode(c.code), c.text);
  }
}

// The table wins when it has a row, so -2 uses its own text. Otherwise the system text for the
// absolute code is used. A system code the system cannot name gets "I/O error" plus the number,
// and a code unknown to both gets an empty string.
TEST(MessageTable, MessageOrSystemTextFallsBackToTheSystem) {
  const TextCase cases[] = {
      {"table_first", -2, "File not found"},
      {"system_text", 13, "Permission denied"},
      {"negative_system_text", -13, "Permission denied"},
      {"system_code_the_system_lacks", 160, "I/O error 160"},
      {"known_to_neither", 12000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageOrSystemText(c.code), c.text);
  }
}

class LoadingComponent : public TZlBaseComponent {
 public:
  // Setting loading in the constructor gives CheckErrorCode a component that is still loading.
  LoadingComponent() { SetLoading(true); }
};

TEST(CheckErrorCode, PassesSuccessAndAnythingWhileLoading) {
  EXPECT_EQ(CheckErrorCode(nullptr, 0), 0);
  EXPECT_EQ(CheckErrorCode(nullptr, 17), 17);
  LoadingComponent loading;
  EXPECT_EQ(CheckErrorCode(&loading, -2001), -2001);
  TZlBaseComponent ready;
  // The same -2001 that passes while loading raises EBadId on a component that is not loading.
  EXPECT_THROW(CheckErrorCode(&ready, -2001), EBadId);
}

struct RaiseCase {
  const char* name;
  int32_t code;
  // The reference is safe to keep in the case array, because typeid yields objects that live for
  // the whole program.
  const std::type_info& type;
  int32_t errorCode;
  std::string text;
};

// typeid(e) checks the exact class, so a subclass of the expected type fails the case. The TAPI
// cases show a gap: -13801 and -13805 have classes, while -13804 falls back to the base exception.
TEST(CheckErrorCode, RaisesTheClassOfTheCode) {
  const RaiseCase cases[] = {
      {"no_port_selected", -2011, typeid(ENoPortSelected), -2011,
       "The ComNumber property of the TZlComPort has not been set"},
      {"already_open", -2008, typeid(EAlreadyOpen), -2008, "ie_Open - device already open"},
      {"bad_argument", -1002, typeid(EBadArgument), -1002, "Bad argument passed to function"},
      {"text_but_no_class", -3002, typeid(EZlException), 0, "ZOLT exception"},
      {"minus_one", -1, typeid(EZlException), 0, "ZOLT exception"},
      {"first_general_code_unmapped", -1001, typeid(EZlException), 0, "ZOLT exception"},
      {"buffer_empty", -3007, typeid(EBufferIsEmpty), -3007, "Buffer is empty"},
      {"modem_codes_out_of_list_order", -4004, typeid(ENotDialing), -4004, "Modem error 4004"},
      {"ini_internal", -7003, typeid(EInternal), -7003, "INI database error 7003"},
      {"protocol_group_itself", -6008, typeid(EProtocol), -6008, "Protocol error 6008"},
      {"bad_trigger", -5003, typeid(EBadTriggerHandle), -5003, "Bad trigger handle"},
      {"first_tapi", -13801, typeid(ETapiAllocated), -13801, "Already allocated"},
      {"tapi_gap", -13804, typeid(EZlException), 0, "ZOLT exception"},
      {"tapi_after_gap", -13805, typeid(ETapiCallUnavail), -13805, "Telephony error 13805"},
      {"last_tapi_list", -13886, typeid(ETapiNoMultipleInstance), -13886, "Telephony error 13886"},
      {"tapi_busy", -13928, typeid(ETapiBusy), -13928, "TAPI already open, dialing or answering"},
      {"tapi_translate", -13942, typeid(ETapiTranslateFail), -13942, "Telephony error 13942"},
      {"ras", -13980, typeid(ERasLoadFail), -13980, "Failed to find/load RASAPI32.DLL"},
      {"fax_page", -8070, typeid(EFaxPageError), -8070, "Fax failed at page end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      CheckErrorCode(nullptr, c.code);
      ADD_FAILURE() << "nothing raised";
    } catch (const EZlException& e) {
      EXPECT_EQ(typeid(e), c.type);
      EXPECT_EQ(e.ErrorCode(), c.errorCode);
      EXPECT_EQ(std::string(e.what()), c.text);
    }
  }
}

// System codes come back as positive numbers in EInOutError with the system text. -8 raises
// std::bad_alloc, not a library exception.
TEST(CheckErrorCode, SystemCodesRaiseIoErrorsAndOutOfMemory) {
  try {
    CheckErrorCode(nullptr, -2);
    ADD_FAILURE() << "nothing raised";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 2);
    EXPECT_STREQ(e.what(), "File not found");
  }
  try {
    CheckErrorCode(nullptr, -5);
    ADD_FAILURE() << "nothing raised";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 5);
    EXPECT_STREQ(e.what(), "Input/output error");
  }
  EXPECT_THROW(CheckErrorCode(nullptr, -8), std::bad_alloc);
}

// Each group base class catches the codes of its members, so callers can handle a whole group with
// one catch.
TEST(CheckErrorCode, GroupsCatchTheirMembers) {
  EXPECT_THROW(CheckErrorCode(nullptr, -2008), EOpenComm);
  EXPECT_THROW(CheckErrorCode(nullptr, -5001), ETrigger);
  EXPECT_THROW(CheckErrorCode(nullptr, -13850), ETapi);
  EXPECT_THROW(CheckErrorCode(nullptr, -3006), ESerialIO);
}

}  // namespace
}  // namespace portlib
