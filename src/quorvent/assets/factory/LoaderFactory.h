#pragma once

#include "quorvent/assets/Fwd.h"
#include "quorvent/assets/factory/LoadOptions.h"
#include "quorvent/assets/parser/Fwd.h"
#include "quorvent/core/Fwd.h"
#include "quorvent/core/entity/Fwd.h"
#include "quorvent/standard/loading/components/Fwd.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::assets::factory {

// The front door of loading: turns "load these files, then run this parser" into a loading entity (name +
// "_loading") and a parsing entity (name + "_parsing") that the loading, parsing and progress systems carry
// over the next frames. A file already in the store is not loaded again, and a file a running loader is
// fetching is waited for rather than requested twice. Callers learn that their request has finished from
// the progress system's completed, to which they add a one-shot listener first.
class LoaderFactory {
public:
    explicit LoaderFactory(Assets* assets = nullptr, core::Engine* engine = nullptr,
                           std::optional<std::string> baseUrl = std::nullopt);

    // When false, the caller adds the entities to the engine.
    bool autoLinkToEngine = true;

    // The store asked by isLoaded and filled by the loaders; the caller keeps it.
    [[nodiscard]] Assets* assets() const { return m_assets; }

    // Loaders made later use the new address; those made before keep theirs.
    void setBaseUrl(std::optional<std::string> baseUrl);
    // Whether the store holds the file, in the library of its extension's type (any library for an unknown
    // extension). An archive released after use (stored as none) still counts.
    bool isLoaded(std::string_view path) const;
    // The loader of a running loading entity whose list holds the path; null when none, or (logged) when
    // the engine has no loading system.
    std::shared_ptr<standard::loading::components::AssetsLoader> getLoader(std::string_view path) const;
    // Adds the parser component under the Parser class, with a pooled Progress of the parse weight when
    // progress is on.
    void createParser(std::string_view name, std::shared_ptr<standard::loading::components::Parser> parser,
                      const LoadOptions& options = {});
    // A loading entity for the paths, with a Progress of the load weight when progress is on.
    std::shared_ptr<standard::loading::components::AssetsLoader> createLoader(std::string_view name,
                                                                              std::vector<std::string> paths,
                                                                              const LoadOptions& options = {});
    void createForSingle(std::string_view name, const std::string& path, std::shared_ptr<parser::IParser> parser,
                         const LoadOptions& options = {});
    void createForMultiple(std::string_view name, const std::vector<std::string>& paths,
                           std::shared_ptr<parser::IParser> parser, const LoadOptions& options = {});

private:
    // Gives the entity its share of the progress and hands it to the engine when linking is on.
    void launch(const std::shared_ptr<core::entity::Entity>& entity, double weight, bool progress);

    Assets* m_assets;
    core::Engine* m_engine;
    std::optional<std::string> m_baseUrl;
};

} // namespace quorvent::assets::factory
