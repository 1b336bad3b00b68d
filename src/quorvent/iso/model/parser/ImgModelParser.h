#pragma once

#include "quorvent/iso/model/parser/ModelParser.h"
#include "quorvent/tools/math/Point.h"

#include <optional>
#include <string>

namespace quorvent::iso::model::parser {

// A model of one bitmap of the asset store, or of the library's default image when the bitmap is missing.
class ImgModelParser : public ModelParser {
public:
    // The pivot, when given, is a fraction of the image's width and height.
    ImgModelParser(std::string imgPath, std::string id, assets::Assets* assets, std::shared_ptr<ModelLibrary> lib,
                   std::optional<tools::math::Point> pivotPercent = std::nullopt);

    void parse(double seconds) override;

private:
    std::optional<tools::math::Point> m_pivotPercent;
    std::string m_imgPath;
};

} // namespace quorvent::iso::model::parser
