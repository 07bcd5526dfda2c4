/*
 * Turns the library's negative result codes into C++ exceptions. CheckErrorCode passes
 * non-negative codes through and then chooses a route by the code. -8 becomes std::bad_alloc, the
 * I/O range becomes EInOutError with the sign flipped, and a code found in kCodeClasses is thrown
 * through that row's Raise instantiation. Anything else becomes a generic EZlException. The
 * constructors defined here take their texts from MessageOrSystemText, so a thrown exception
 * carries both a code and its message.
 */
#include "errors.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "base_component.h"
#include "message_table.h"

namespace portlib {

// The text is looked up with the positive value while the code keeps its sign. For example,
// EBadArgument(-1002) has ErrorCode -1002 and the text for 1002.
EZlException::EZlException(int32_t code) : EZlException(code, MessageOrSystemText(std::abs(code))) {}

// Uses the protected two-argument constructor, so no message lookup happens and ErrorCode reads 0
// for every exception made this way.
EZlException EZlException::CreateWithText(const std::string& text) { return EZlException(0, text); }

// Unlike EZlException, the code is used as given, without std::abs. CheckErrorCode passes it
// already negated, so a result of -5 yields ErrorCode 5 and the text for 5.
EInOutError::EInOutError(int32_t code)
    : std::runtime_error(MessageOrSystemText(code)), errorCode_(code) {}

namespace {

using Raiser = void (*)(int32_t code);

// One instantiation per exception class gives each table row a plain function pointer that fits
// Raiser. Every family class declares the single int32_t constructor used here, so any of them can
// be named in the table.
template <class E>
[[noreturn]] void Raise(int32_t code) {
  throw E(code);
}

// One table row, pairing a negative result code with the function that throws its class.
struct TCodeClass {
  int32_t Code;
  Raiser Raise;
};

// Which exception each code raises; codes not listed raise "ZOLT exception".
constexpr TCodeClass kCodeClasses[] = {
    {-1002, Raise<EBadArgument>},
    {-1003, Raise<EGotQuitMsg>},
    {-1004, Raise<EBufferTooBig>},
    {-1005, Raise<EPortNotAssigned>},
    {-1006, Raise<EInternal>},
    {-1007, Raise<EModemNotAssigned>},
    {-1008, Raise<EPhonebookNotAssigned>},
    {-1009, Raise<ECannotUseWithWinSock>},
    {-2001, Raise<EBadId>},
    {-2002, Raise<EBaudRate>},
    {-2003, Raise<EByteSize>},
    {-2004, Raise<EDefault>},
    {-2005, Raise<EHardware>},
    {-2006, Raise<EMemory>},
    {-2007, Raise<ECommNotOpen>},
    {-2008, Raise<EAlreadyOpen>},
    {-2009, Raise<ENoHandles>},
    {-2010, Raise<ENoTimers>},
    {-2011, Raise<ENoPortSelected>},
    {-2012, Raise<ENotOpenedByTapi>},
    {-3001, Raise<ENullApi>},
    {-3003, Raise<ERegisterHandlerFailed>},
    {-3004, Raise<EPutBlockFail>},
    {-3005, Raise<EGetBlockFail>},
    {-3006, Raise<EOutputBufferTooSmall>},
    {-3007, Raise<EBufferIsEmpty>},
    {-3008, Raise<ETracingNotEnabled>},
    {-3009, Raise<ELoggingNotEnabled>},
    {-3010, Raise<EBaseAddressNotSet>},
    {-4001, Raise<EModemNotStarted>},
    {-4002, Raise<EModemBusy>},
    {-4003, Raise<EModemNotDialing>},
    {-4004, Raise<ENotDialing>},
    {-4005, Raise<EAlreadyDialing>},
    {-4006, Raise<EModemNotResponding>},
    {-4007, Raise<EModemRejectedCommand>},
    {-4008, Raise<EModemStatusMismatch>},
    {-5001, Raise<ENoMoreTriggers>},
    {-5002, Raise<ETriggerTooLong>},
    {-5003, Raise<EBadTriggerHandle>},
    {-6006, Raise<EProtocol>},
    {-6008, Raise<EProtocol>},
    {-6009, Raise<EProtocol>},
    {-7001, Raise<EKeyTooLong>},
    {-7002, Raise<EDataTooLarge>},
    {-7003, Raise<EInternal>},
    {-7004, Raise<EIniWrite>},
    {-7005, Raise<EIniRead>},
    {-7006, Raise<EInternal>},
    {-7007, Raise<ERecordExists>},
    {-7008, Raise<ERecordNotFound>},
    {-7010, Raise<EDatabaseFull>},
    {-7011, Raise<EDatabaseEmpty>},
    {-7012, Raise<EInternal>},
    {-7013, Raise<EBadFieldList>},
    {-7014, Raise<EBadFieldForIndex>},
    {-8001, Raise<EFaxBadFormat>},
    {-8002, Raise<EBadGraphicsFormat>},
    {-8003, Raise<EConvertAbort>},
    {-8004, Raise<EUnpackAbort>},
    {-8005, Raise<ECantMakeBitmap>},
    {-8053, Raise<EInvalidPageNumber>},
    {-8060, Raise<EFaxBadMachine>},
    {-8061, Raise<EFaxBadModemResult>},
    {-8062, Raise<EFaxTrainError>},
    {-8063, Raise<EFaxInitError>},
    {-8064, Raise<EFaxBusy>},
    {-8065, Raise<EFaxVoiceCall>},
    {-8066, Raise<EFaxDataCall>},
    {-8067, Raise<EFaxNoDialTone>},
    {-8068, Raise<EFaxNoCarrier>},
    {-8069, Raise<EFaxSessionError>},
    {-8070, Raise<EFaxPageError>},
    {-13801, Raise<ETapiAllocated>},
    {-13802, Raise<ETapiBadDeviceID>},
    {-13803, Raise<ETapiBearerModeUnavail>},
    {-13805, Raise<ETapiCallUnavail>},
    {-13806, Raise<ETapiCompletionOverrun>},
    {-13807, Raise<ETapiConferenceFull>},
    {-13808, Raise<ETapiDialBilling>},
    {-13809, Raise<ETapiDialDialtone>},
    {-13810, Raise<ETapiDialPrompt>},
    {-13811, Raise<ETapiDialQuiet>},
    {-13812, Raise<ETapiIncompatibleApiVersion>},
    {-13813, Raise<ETapiIncompatibleExtVersion>},
    {-13814, Raise<ETapiIniFileCorrupt>},
    {-13815, Raise<ETapiInUse>},
    {-13816, Raise<ETapiInvalAddress>},
    {-13817, Raise<ETapiInvalAddressID>},
    {-13818, Raise<ETapiInvalAddressMode>},
    {-13819, Raise<ETapiInvalAddressState>},
    {-13820, Raise<ETapiInvalAppHandle>},
    {-13821, Raise<ETapiInvalAppName>},
    {-13822, Raise<ETapiInvalBearerMode>},
    {-13823, Raise<ETapiInvalCallComplMode>},
    {-13824, Raise<ETapiInvalCallHandle>},
    {-13825, Raise<ETapiInvalCallParams>},
    {-13826, Raise<ETapiInvalCallPrivilege>},
    {-13827, Raise<ETapiInvalCallSelect>},
    {-13828, Raise<ETapiInvalCallState>},
    {-13829, Raise<ETapiInvalCallStatelist>},
    {-13830, Raise<ETapiInvalCard>},
    {-13831, Raise<ETapiInvalCompletionID>},
    {-13832, Raise<ETapiInvalConfCallHandle>},
    {-13833, Raise<ETapiInvalConsultCallHandle>},
    {-13834, Raise<ETapiInvalCountryCode>},
    {-13835, Raise<ETapiInvalDeviceClass>},
    {-13836, Raise<ETapiInvalDeviceHandle>},
    {-13837, Raise<ETapiInvalDialParams>},
    {-13838, Raise<ETapiInvalDigitList>},
    {-13839, Raise<ETapiInvalDigitMode>},
    {-13840, Raise<ETapiInvalDigits>},
    {-13841, Raise<ETapiInvalExtVersion>},
    {-13842, Raise<ETapiInvalGroupID>},
    {-13843, Raise<ETapiInvalLineHandle>},
    {-13844, Raise<ETapiInvalLineState>},
    {-13845, Raise<ETapiInvalLocation>},
    {-13846, Raise<ETapiInvalMediaList>},
    {-13847, Raise<ETapiInvalMediaMode>},
    {-13848, Raise<ETapiInvalMessageID>},
    {-13850, Raise<ETapiInvalParam>},
    {-13851, Raise<ETapiInvalParkID>},
    {-13852, Raise<ETapiInvalParkMode>},
    {-13853, Raise<ETapiInvalPointer>},
    {-13854, Raise<ETapiInvalPrivSelect>},
    {-13855, Raise<ETapiInvalRate>},
    {-13856, Raise<ETapiInvalRequestMode>},
    {-13857, Raise<ETapiInvalTerminalID>},
    {-13858, Raise<ETapiInvalTerminalMode>},
    {-13859, Raise<ETapiInvalTimeout>},
    {-13860, Raise<ETapiInvalTone>},
    {-13861, Raise<ETapiInvalToneList>},
    {-13862, Raise<ETapiInvalToneMode>},
    {-13863, Raise<ETapiInvalTransferMode>},
    {-13864, Raise<ETapiLineMapperFailed>},
    {-13865, Raise<ETapiNoConference>},
    {-13866, Raise<ETapiNoDevice>},
    {-13867, Raise<ETapiNoDriver>},
    {-13868, Raise<ETapiNoMem>},
    {-13869, Raise<ETapiNoRequest>},
    {-13870, Raise<ETapiNotOwner>},
    {-13871, Raise<ETapiNotRegistered>},
    {-13872, Raise<ETapiOperationFailed>},
    {-13873, Raise<ETapiOperationUnavail>},
    {-13874, Raise<ETapiRateUnavail>},
    {-13875, Raise<ETapiResourceUnavail>},
    {-13876, Raise<ETapiRequestOverrun>},
    {-13877, Raise<ETapiStructureTooSmall>},
    {-13878, Raise<ETapiTargetNotFound>},
    {-13879, Raise<ETapiTargetSelf>},
    {-13880, Raise<ETapiUninitialized>},
    {-13881, Raise<ETapiUserUserInfoTooBig>},
    {-13882, Raise<ETapiReinit>},
    {-13883, Raise<ETapiAddressBlocked>},
    {-13884, Raise<ETapiBillingRejected>},
    {-13885, Raise<ETapiInvalFeature>},
    {-13886, Raise<ETapiNoMultipleInstance>},
    {-13928, Raise<ETapiBusy>},
    {-13929, Raise<ETapiNotSet>},
    {-13930, Raise<ETapiNoSelect>},
    {-13931, Raise<ETapiLoadFail>},
    {-13932, Raise<ETapiGetAddrFail>},
    {-13935, Raise<ETapiVoiceNotSupported>},
    {-13936, Raise<ETapiWaveFail>},
    {-13942, Raise<ETapiTranslateFail>},
    {-13980, Raise<ERasLoadFail>},
};

// Searches the table linearly and returns the first row whose code is equal, or nullptr if there
// is none. The pointer refers into the static table, so it stays valid for the program's life.
// Several codes share a class: -6006, -6008 and -6009 all raise EProtocol, and -1006, -7003, -7006
// and -7012 all raise EInternal.
const TCodeClass* FindCodeClass(int32_t code) {
  auto it = std::find_if(std::begin(kCodeClasses), std::end(kCodeClasses),
                         [code](const TCodeClass& row) { return row.Code == code; });
  return it == std::end(kCodeClasses) ? nullptr : it;
}

// -8 lies inside -2..-162 but is left out here, so the bad_alloc route and this range never both
// claim it. For example, -160 and -161 fall in range and become EInOutError, while -163 does not
// and goes on to the table lookup.
bool IsInOutCode(int32_t code) { return code <= -2 && code >= -162 && code != -8; }

}  // namespace

// A null component is accepted and counts as not loading.
int32_t CheckErrorCode(const TZlBaseComponent* component, int32_t code) {
  // While a component loads, failures are returned unchanged instead of thrown, so the caller must
  // then check the sign itself.
  if (code >= 0 || (component && component->Loading())) return code;
  // This must run before the range test, because -8 would otherwise sit inside the I/O range.
  if (code == -8) throw std::bad_alloc();
  // EInOutError does not derive from EZlException, so a handler that catches only the library's
  // root class does not see these.
  if (IsInOutCode(code)) throw EInOutError(-code);
  // Every table row's Raise throws, so the line below is reached only for codes with no row, such
  // as -1001 or -9000.
  if (const TCodeClass* row = FindCodeClass(code)) row->Raise(code);
  // The catcher sees ErrorCode 0 here, not the code that failed.
  throw EZlException::CreateWithText("ZOLT exception");
}

}  // namespace portlib
