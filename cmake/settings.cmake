# What a board's build chooses. Override with -DFOYER_<NAME>=<value>; code includes
# "platform/settings.h" and reads DEFAULT_LANGUAGE as kDefaultLanguage.
foyer_setting(DEFAULT_LANGUAGE text "en-US"
  "The language tried between the platform's and English.")
foyer_setting(PASSWORD_MULTIPLIER uint16_t 0x6B35
  "How earlier firmware scrambled passwords, so that those it stored are still recognised.")
foyer_setting(PCI_EXPRESS_BASE uint64_t 0xB0000000
  "Where PCI Express configuration space is mapped.")
foyer_setting(ACPI_TIMER_PORT uint16_t 0x608
  "The port of the ACPI power-management timer, which the clock is timed against; 0 for none.")
foyer_setting(TEST_KEY_DIGEST_1 text "0000000000000000000000000000000000000000000000000000000000000000"
  "SHA-256 of a Secure Boot certificate that must not ship, which setup points out; zeros name none.")
foyer_setting(TEST_KEY_DIGEST_2 text ""
  "A second such digest.")
foyer_setting(UPDATE_SERVER_HOST text "update.foyer.test"
  "The update server, while FTMActiveFlag is absent or 1.")
foyer_setting(RELEASE_SERVER_HOST text "release.foyer.test"
  "The update server, while FTMActiveFlag has another value.")
foyer_setting(PUBLIC_RESOLVER wide_text "10.0.2.3"
  "The DNS server used under DHCP, and when the connection's own does not answer.")
foyer_setting(BOARD_MODEL text "ORVEX K410M-D R3.0"
  "The board that this firmware is for. An update must name the same one.")
foyer_setting(MAJOR_VERSION text "52"
  "The leading digits of the firmware's version.")
foyer_setting(MINOR_VERSION text "14"
  "Its last two digits.")
foyer_setting(RELEASE_DATE text "08/21/2019"
  "The firmware's date, as month/day/year.")
foyer_setting(UPDATE_INDEX_NAME text "ORVEX-K410M-D-R3"
  "The board's name on the update server.")
foyer_setting(INPUT_LOCK_TEXT wide_text "ZazovOzerid"
  "Locks the keyboard while the flash chip is written, and unlocks it again.")
