// Variables that belong to a driver, and are read and written as configuration strings.
#pragma once

#include "engine/tables/records.h"

// "GUID=...&NAME=...&PATH=..." for a variable of the driver behind its HII handle.
EFI_STATUS GetConfigHeader(const SETUP_VARIABLE& variable, WideString& header);

// Reads `width` bytes at `offset` of a buffer store, or the one value of a name/value variable.
// On success `value` has exactly `width` bytes.
EFI_STATUS ReadQuestionThroughConfig(uint32_t variable, size_t offset, size_t width,
                                     ByteBuffer& value);

// Writes a whole variable.
EFI_STATUS WriteVariableThroughConfig(uint32_t variable, ByteSpan data);

// Takes the bytes at `offset` out of a driver's answer. False if it says nothing about them.
bool DecodeConfigResponse(std::u16string_view response, const SETUP_VARIABLE& variable,
                          size_t offset, MutableByteSpan value);
