// Saving and loading overclocking profiles. Each function asks its questions and reports its result
// in popups. What a profile holds is the affair of the driver that supplies the codec.
#pragma once

#include <string_view>

#include "platform/protocols/setup_services.h"
#include "setupapp/files/volume_list.h"

// A folder's path ends in a backslash.
void SaveProfile(const VOLUME_LIST& volumes, std::u16string_view folder, OC_PROFILE_CODEC codec);
void SaveSettingsText(const VOLUME_LIST& volumes, std::u16string_view folder);

void LoadProfile(const VOLUME_LIST& volumes, std::u16string_view path, OC_PROFILE_CODEC codec);
