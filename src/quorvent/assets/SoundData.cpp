#include "quorvent/assets/SoundData.h"

#include <utility>

namespace quorvent::assets {

SoundData::SoundData(std::shared_ptr<platform::utils::ByteArray> bytes) : bytes(std::move(bytes)) {}

} // namespace quorvent::assets
