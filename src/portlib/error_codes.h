#pragma once

#include <cstdint>

// The result codes the port library hands back; negative is a failure, 0 and above success.
// The message table and the exception family carry their texts and classes; these names are
// for the code that returns them.
namespace portlib::codes {

// System errors, as a failed device open or read reports them.
constexpr int32_t kFileNotFound = -2;
constexpr int32_t kPathNotFound = -3;
constexpr int32_t kAccessDenied = -5;
constexpr int32_t kOutOfMemory = -8;
constexpr int32_t kNoPermission = -13;
constexpr int32_t kWriteFailure = -160;
constexpr int32_t kReadFailure = -161;

// General.
constexpr int32_t kBadArgument = -1002;
constexpr int32_t kPortNotAssigned = -1005;

// Opening a port.
constexpr int32_t kBadId = -2001;
constexpr int32_t kNotOpen = -2007;
constexpr int32_t kAlreadyOpen = -2008;
constexpr int32_t kNoPortSelected = -2011;
constexpr int32_t kNotOpenedByTapi = -2012;

// Serial input and output.
constexpr int32_t kNoDeviceLayer = -3001;
constexpr int32_t kPutBlockFail = -3004;
constexpr int32_t kOutputTooSmall = -3006;
constexpr int32_t kBufferEmpty = -3007;

// Triggers.
constexpr int32_t kNoMoreTriggers = -5001;
constexpr int32_t kTriggerTooLong = -5002;
constexpr int32_t kBadTriggerHandle = -5003;

// The dial-up library, which the program does not have.
constexpr int32_t kDialUpLoadFail = -13980;

}  // namespace portlib::codes
