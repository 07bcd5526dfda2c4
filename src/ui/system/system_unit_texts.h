#pragma once
// The messages of reading and writing units in system mode, defined once, and the builders of
// the messages that name units and serial numbers. Qt-free: the builders are tested on their own.
// Serial numbers are shown as the unit model formats them (11 digits, empty for none).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui::sysio {

inline constexpr std::string_view kCommunicationError = "Communication Error";
inline constexpr std::string_view kCommunicationsError = "Communications Error";
inline constexpr std::string_view kErrorCommunicatingWithModem = "Error Communicating with modem";
inline constexpr std::string_view kNotInitialised =
    "The connected unit has not had it serial number initialised!\r\n"
    "Would you like to initialise it now?";
inline constexpr std::string_view kDisconnectingFromRemote = "Disconnecting from remote unit";
inline constexpr std::string_view kDisconnectingFromRemoteAfterReset =
    "Disconnecting from remote unit!";
inline constexpr std::string_view kErrorProgrammingUnit = "Error programming Unit";
inline constexpr std::string_view kFactoryDefaults = "This will set the modem to factory defaults";
inline constexpr std::string_view kFactoryDefaultsOverRadio =
    "This will set the modem to factory defaults\r\n\r\n"
    "The communication link will be lost if you continue\r\n\r\n"
    "Continue? ";
inline constexpr std::string_view kErrorLoadingRadioStatistics = "Error Loading Radio Statisitcs";
inline constexpr std::string_view kInvalidPassword = "Invalid password";
inline constexpr std::string_view kUnableToCommunicate = "Unable to communicate with unit";
inline constexpr std::string_view kLocalUnitNotConnected =
    "The local unit is not connected to this port";
inline constexpr std::string_view kUnableToConnectRemote = "Unable to connect to remote Unit";

// One unit as a message names it.
struct NamedUnit {
  std::string name;
  std::int64_t serial = 0;  // the serial number its configuration belongs to
};

// Over the radio, the remote modem is not the unit the session was opened for, and no unit of
// the system has its serial number.
std::string RemoteNotInSystemText(std::int64_t storedSerial, std::int64_t modemSerial);
// Over the radio, the remote modem is another unit of the system.
std::string WrongAssociationText(std::string_view otherName);
// A write found another unit's modem on the cable: OK writes over it.
std::string OverwriteOtherUnitText(std::string_view otherName, std::int64_t modemSerial);

// A verified operation found another modem than the selected configuration's. `owner` is the
// unit of the system whose configuration belongs to the modem, when there is one.
std::string WrongConfigurationText(const NamedUnit& selected, std::int64_t modemSerial,
                                   const std::optional<NamedUnit>& owner);

// What the modem on the cable says of itself, with the name of the unit of the system it is
// when there is one.
struct ModemDetails {
  std::string serialText;
  std::string modemFirmware;
  std::string date;
  std::string radioFirmware;
};
std::string ConnectedModemDetailsText(const std::optional<std::string>& unitName,
                                      const ModemDetails& details);

}  // namespace ui::sysio
