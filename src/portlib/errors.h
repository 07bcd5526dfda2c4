/*
 * Declares the library's exception family and the function that raises it. Two X-macro lists drive
 * the family: the group list expands into classes derived from EZlException, and the member list
 * into classes derived from their named group. A handler can therefore catch one exact failure, a
 * whole group, or the root. EInOutError stands apart, deriving straight from std::runtime_error.
 * CheckErrorCode, implemented in errors.cpp, maps a result code onto one of these classes and
 * throws it.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The family of exceptions the port library raises, by group, each generated from one list.
// K762_ZL_EXCEPTION_GROUPS(X): X(class), each a direct child of EZlException.
// K762_ZL_EXCEPTION_MEMBERS(X): X(class, group).
#define K762_ZL_EXCEPTION_GROUPS(X) \
  X(EGeneral) X(EOpenComm) X(ESerialIO) X(EModem) X(ETrigger) X(EProtocol) X(EINI) X(EFax) \
  X(ETapi) X(ERas)

// The second name in each entry must appear in K762_ZL_EXCEPTION_GROUPS, because the member's
// class derives from it. A class added here is raised for a code only once kCodeClasses has a row
// naming it.
#define K762_ZL_EXCEPTION_MEMBERS(X)                                                            \
  X(EBadArgument, EGeneral) X(EGotQuitMsg, EGeneral) X(EBufferTooBig, EGeneral)                 \
  X(EPortNotAssigned, EGeneral) X(EInternal, EGeneral) X(EModemNotAssigned, EGeneral)           \
  X(EPhonebookNotAssigned, EGeneral) X(ECannotUseWithWinSock, EGeneral)                         \
  X(EBadId, EOpenComm) X(EBaudRate, EOpenComm) X(EByteSize, EOpenComm) X(EDefault, EOpenComm)   \
  X(EHardware, EOpenComm) X(EMemory, EOpenComm) X(ECommNotOpen, EOpenComm)                     \
  X(EAlreadyOpen, EOpenComm) X(ENoHandles, EOpenComm) X(ENoTimers, EOpenComm)                  \
  X(ENoPortSelected, EOpenComm) X(ENotOpenedByTapi, EOpenComm)                                 \
  X(ENullApi, ESerialIO) X(ERegisterHandlerFailed, ESerialIO) X(EPutBlockFail, ESerialIO)       \
  X(EGetBlockFail, ESerialIO) X(EOutputBufferTooSmall, ESerialIO) X(EBufferIsEmpty, ESerialIO)  \
  X(ETracingNotEnabled, ESerialIO) X(ELoggingNotEnabled, ESerialIO)                            \
  X(EBaseAddressNotSet, ESerialIO)                                                             \
  X(EModemNotStarted, EModem) X(EModemBusy, EModem) X(EModemNotDialing, EModem)                \
  X(EModemNotResponding, EModem) X(EModemRejectedCommand, EModem)                              \
  X(EModemStatusMismatch, EModem) X(EAlreadyDialing, EModem) X(ENotDialing, EModem)            \
  X(ENoMoreTriggers, ETrigger) X(ETriggerTooLong, ETrigger) X(EBadTriggerHandle, ETrigger)     \
  X(EKeyTooLong, EINI) X(EDataTooLarge, EINI) X(EIniWrite, EINI) X(EIniRead, EINI)             \
  X(ERecordExists, EINI) X(ERecordNotFound, EINI) X(EDatabaseFull, EINI)                       \
  X(EDatabaseEmpty, EINI) X(EBadFieldList, EINI) X(EBadFieldForIndex, EINI)                    \
  X(EFaxBadFormat, EFax) X(EBadGraphicsFormat, EFax) X(EConvertAbort, EFax)                    \
  X(EUnpackAbort, EFax) X(ECantMakeBitmap, EFax) X(EInvalidPageNumber, EFax)                   \
  X(EFaxBadMachine, EFax) X(EFaxBadModemResult, EFax) X(EFaxTrainError, EFax)                  \
  X(EFaxInitError, EFax) X(EFaxBusy, EFax) X(EFaxVoiceCall, EFax) X(EFaxDataCall, EFax)        \
  X(EFaxNoDialTone, EFax) X(EFaxNoCarrier, EFax) X(EFaxSessionError, EFax)                     \
  X(EFaxPageError, EFax)                                                                       \
  K762_ZL_TAPI_MEMBERS(X)                                                                      \
  X(ERasLoadFail, ERas)

// This is defined after the member list that names it. That works because a macro body is expanded
// only where K762_ZL_EXCEPTION_MEMBERS is used further down, after both definitions exist.
#define K762_ZL_TAPI_MEMBERS(X) \
  X(ETapiAllocated, ETapi) X(ETapiBadDeviceID, ETapi) X(ETapiBearerModeUnavail, ETapi) \
  X(ETapiCallUnavail, ETapi) X(ETapiCompletionOverrun, ETapi) X(ETapiConferenceFull, ETapi) \
  X(ETapiDialBilling, ETapi) X(ETapiDialDialtone, ETapi) X(ETapiDialPrompt, ETapi) \
  X(ETapiDialQuiet, ETapi) X(ETapiIncompatibleApiVersion, ETapi) \
  X(ETapiIncompatibleExtVersion, ETapi) X(ETapiIniFileCorrupt, ETapi) X(ETapiInUse, ETapi) \
  X(ETapiInvalAddress, ETapi) X(ETapiInvalAddressID, ETapi) X(ETapiInvalAddressMode, ETapi) \
  X(ETapiInvalAddressState, ETapi) X(ETapiInvalAppHandle, ETapi) X(ETapiInvalAppName, ETapi) \
  X(ETapiInvalBearerMode, ETapi) X(ETapiInvalCallComplMode, ETapi) \
  X(ETapiInvalCallHandle, ETapi) X(ETapiInvalCallParams, ETapi) \
  X(ETapiInvalCallPrivilege, ETapi) X(ETapiInvalCallSelect, ETapi) \
  X(ETapiInvalCallState, ETapi) X(ETapiInvalCallStatelist, ETapi) X(ETapiInvalCard, ETapi) \
  X(ETapiInvalCompletionID, ETapi) X(ETapiInvalConfCallHandle, ETapi) \
  X(ETapiInvalConsultCallHandle, ETapi) X(ETapiInvalCountryCode, ETapi) \
  X(ETapiInvalDeviceClass, ETapi) X(ETapiInvalDeviceHandle, ETapi) \
  X(ETapiInvalDialParams, ETapi) X(ETapiInvalDigitList, ETapi) X(ETapiInvalDigitMode, ETapi) \
  X(ETapiInvalDigits, ETapi) X(ETapiInvalExtVersion, ETapi) X(ETapiInvalGroupID, ETapi) \
  X(ETapiInvalLineHandle, ETapi) X(ETapiInvalLineState, ETapi) X(ETapiInvalLocation, ETapi) \
  X(ETapiInvalMediaList, ETapi) X(ETapiInvalMediaMode, ETapi) X(ETapiInvalMessageID, ETapi) \
  X(ETapiInvalParam, ETapi) X(ETapiInvalParkID, ETapi) X(ETapiInvalParkMode, ETapi) \
  X(ETapiInvalPointer, ETapi) X(ETapiInvalPrivSelect, ETapi) X(ETapiInvalRate, ETapi) \
  X(ETapiInvalRequestMode, ETapi) X(ETapiInvalTerminalID, ETapi) \
  X(ETapiInvalTerminalMode, ETapi) X(ETapiInvalTimeout, ETapi) X(ETapiInvalTone, ETapi) \
  X(ETapiInvalToneList, ETapi) X(ETapiInvalToneMode, ETapi) X(ETapiInvalTransferMode, ETapi) \
  X(ETapiLineMapperFailed, ETapi) X(ETapiNoConference, ETapi) X(ETapiNoDevice, ETapi) \
  X(ETapiNoDriver, ETapi) X(ETapiNoMem, ETapi) X(ETapiNoRequest, ETapi) X(ETapiNotOwner, ETapi) \
  X(ETapiNotRegistered, ETapi) X(ETapiOperationFailed, ETapi) X(ETapiOperationUnavail, ETapi) \
  X(ETapiRateUnavail, ETapi) X(ETapiResourceUnavail, ETapi) X(ETapiRequestOverrun, ETapi) \
  X(ETapiStructureTooSmall, ETapi) X(ETapiTargetNotFound, ETapi) X(ETapiTargetSelf, ETapi) \
  X(ETapiUninitialized, ETapi) X(ETapiUserUserInfoTooBig, ETapi) X(ETapiReinit, ETapi) \
  X(ETapiAddressBlocked, ETapi) X(ETapiBillingRejected, ETapi) X(ETapiInvalFeature, ETapi) \
  X(ETapiNoMultipleInstance, ETapi) X(ETapiBusy, ETapi) X(ETapiNotSet, ETapi) \
  X(ETapiNoSelect, ETapi) X(ETapiLoadFail, ETapi) X(ETapiGetAddrFail, ETapi) \
  X(ETapiVoiceNotSupported, ETapi) X(ETapiWaveFail, ETapi) X(ETapiTranslateFail, ETapi)

namespace portlib {

// CheckErrorCode takes only a pointer, so this forward declaration is enough and the component's
// header need not be included.
class TZlBaseComponent;

// The root of the library's exceptions: the message text and the library's error code.
class EZlException : public std::runtime_error {
 public:
  // ErrorCode := code; the text is MessageOrSystemText of the code.
  explicit EZlException(int32_t code);
  // ErrorCode := 0; the text as given.
  static EZlException CreateWithText(const std::string& text);

  // Negative for an exception built from a code; 0 for one made by CreateWithText.
  int32_t ErrorCode() const { return errorCode_; }

 protected:
  // Protected, so only the class itself (through CreateWithText) and subclasses can set a text
  // that bypasses the message lookup. The generated subclasses do not use it.
  EZlException(int32_t code, const std::string& text) : std::runtime_error(text), errorCode_(code) {}

 private:
  int32_t errorCode_;
};

// Each group gets only the code constructor, which forwards to EZlException(code). A group's text
// is therefore the looked-up message for the code's absolute value.
#define K762_ZL_DECLARE_GROUP(name)                    \
  class name : public EZlException {                   \
   public:                                             \
    explicit name(int32_t code) : EZlException(code) {} \
  };
// Expands to the ten group classes. It must come before the member expansion, because a base class
// has to be complete where another class derives from it.
K762_ZL_EXCEPTION_GROUPS(K762_ZL_DECLARE_GROUP)
#undef K762_ZL_DECLARE_GROUP

#define K762_ZL_DECLARE_MEMBER(name, group)      \
  class name : public group {                    \
   public:                                       \
    explicit name(int32_t code) : group(code) {} \
  };
K762_ZL_EXCEPTION_MEMBERS(K762_ZL_DECLARE_MEMBER)
#undef K762_ZL_DECLARE_MEMBER

// An operating-system or file I/O failure (codes -2 .. -162 but -8): ErrorCode is the positive
// system code, the text MessageOrSystemText's.
class EInOutError : public std::runtime_error {
 public:
  // Looks up MessageOrSystemText with the code exactly as passed, so callers pass a positive
  // system code.
  explicit EInOutError(int32_t code);
  // The same with a text of the caller's (the system's text and a line on the cause).
  EInOutError(int32_t code, const std::string& text) : std::runtime_error(text), errorCode_(code) {}
  // Positive for exceptions raised by CheckErrorCode, which negates the result code first.
  int32_t ErrorCode() const { return errorCode_; }

 private:
  int32_t errorCode_;
};

// Returns code when it is 0 or more, or when the component is being loaded from its stored
// form. Otherwise throws the exception that belongs to the code: a member class of the family,
// EInOutError, std::bad_alloc for -8, or EZlException "ZOLT exception" with ErrorCode 0 for a
// code that has no class.
int32_t CheckErrorCode(const TZlBaseComponent* component, int32_t code);

}  // namespace portlib
