/*
 * Turns a request into up to two entities: one that loads what is missing and one that parses. The
 * createFor methods first ask the store through isLoaded, then the loading system through
 * getLoader, and call createLoader only for paths that neither knows. The state of the loaders
 * found or made decides whether the parser component may run at once or waits for their completed
 * signals. Both kinds of entity go through launch, which adds the progress and links them to the
 * engine.
 */
#include "quorvent/assets/factory/LoaderFactory.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/ExtensionTools.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/loading/LoadingSystem.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/loading/components/DelayedParser.h"
#include "quorvent/standard/loading/components/MultiDelayedParser.h"
#include "quorvent/standard/loading/components/Parser.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/file/PathTools.h"

#include <algorithm>
#include <utility>

namespace quorvent::assets::factory {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using standard::loading::LoadingSystem;
using standard::loading::components::AssetsLoader;
using standard::loading::components::DelayedParser;
using standard::loading::components::MultiDelayedParser;
using standard::loading::components::Parser;
using standard::loading::components::Progress;
using tools::container::Pool;

namespace {

std::shared_ptr<signals::Signal0> completedOf(const std::shared_ptr<AssetsLoader>& loader) {
    // The aliasing constructor gives a pointer to the signal that shares ownership of the loader,
    // so the loader stays alive as long as a parser holds its signal.
    return std::shared_ptr<signals::Signal0>(loader, &loader->completed);
}

} // namespace

LoaderFactory::LoaderFactory(Assets* assetsStore, core::Engine* engine, std::optional<std::string> baseUrl)
    : m_assets(assetsStore), m_engine(engine), m_baseUrl(std::move(baseUrl)) {}

void LoaderFactory::setBaseUrl(std::optional<std::string> baseUrl) {
    m_baseUrl = std::move(baseUrl);
}

bool LoaderFactory::isLoaded(std::string_view path) const {
    // Without a store nothing counts as loaded, so each path goes on to a running or new loader.
    if (m_assets == nullptr) {
        return false;
    }
    // The type comes from the same extension lookup as in LoaderProvider::get, so "map.zip" is
    // looked for among the archives.
    const AssetsType type = ExtensionTools::self().getAssetType(tools::file::PathTools::getExtension(path));
    if (type == AssetsType::bitmapData) {
        return m_assets->getBitmapData(path) != nullptr;
    }
    if (type == AssetsType::bytes) {
        return m_assets->getBytesData(path) != nullptr;
    }
    if (type == AssetsType::sound) {
        return m_assets->getSound(path) != nullptr;
    }
    if (type == AssetsType::swf) {
        return m_assets->getSwf(path) != nullptr;
    }
    if (type == AssetsType::text) {
        // Tests for presence, not content: an empty text file counts as loaded.
        return m_assets->getRawText(path).has_value();
    }
    if (type == AssetsType::zip) {
        // Asks for the entry instead of its value, because an archive stored as none would look
        // missing if its pointer were tested.
        return m_assets->exists(path, AssetsType::zip);
    }
    return m_assets->exists(path);
}

std::shared_ptr<AssetsLoader> LoaderFactory::getLoader(std::string_view path) const {
    LoadingSystem* system = m_engine == nullptr ? nullptr : m_engine->getSystem<LoadingSystem>();
    if (system == nullptr) {
        Monitoring::log(
            Criticality::error,
            formatText(
                "No loading system in the engine to find the loader of \"{}\"; a new loader waits until one is added.",
                path),
            "assets", "factory");
        // To the callers this is the same as finding no running loader, so they go on to make a
        // new one.
        return nullptr;
    }
    return system->getLoader(path);
}

std::shared_ptr<AssetsLoader> LoaderFactory::createLoader(std::string_view name, std::vector<std::string> paths,
                                                          const LoadOptions& options) {
    auto loader = std::make_shared<AssetsLoader>(std::move(paths), m_assets, m_baseUrl, options.useCache);
    auto entity = Pool::get<core::entity::Entity>();
    entity->init(std::string(name) + "_loading");
    entity->add<AssetsLoader>(loader);
    launch(entity, options.loadWeight, options.progress);
    return loader;
}

void LoaderFactory::createParser(std::string_view name, std::shared_ptr<Parser> parser, const LoadOptions& options) {
    auto entity = Pool::get<core::entity::Entity>();
    entity->init(std::string(name) + "_parsing");
    // The component may be a plain Parser, a DelayedParser or a MultiDelayedParser. Naming the
    // class files each of them under Parser, so that one lookup finds any of the three.
    entity->add<Parser>(parser);
    launch(entity, options.parseWeight, options.progress);
}

void LoaderFactory::launch(const std::shared_ptr<core::entity::Entity>& entity, double weight, bool progress) {
    // The Progress is added before the entity is handed to the engine, so the entity enters it
    // with its components complete.
    if (progress) {
        auto unit = Pool::get<Progress>();
        unit->init(weight, true);
        entity->add(unit);
    }
    if (autoLinkToEngine && m_engine != nullptr) {
        m_engine->addEntity(entity);
    }
}

void LoaderFactory::createForSingle(std::string_view name, const std::string& path,
                                    std::shared_ptr<parser::IParser> parser, const LoadOptions& options) {
    std::shared_ptr<Parser> component;
    // A stored file still gets a parsing entity, only without a loading one, so its progress
    // consists of the parse weight alone.
    if (isLoaded(path)) {
        component = std::make_shared<Parser>(std::move(parser), true);
    } else {
        std::shared_ptr<AssetsLoader> loader = getLoader(path);
        if (loader == nullptr) {
            loader = createLoader(name, {path}, options);
        }
        // A loader that has already finished gives no later signal to wait for, so the parser is
        // then made ready, as for a stored file.
        if (loader->allFinished) {
            component = std::make_shared<Parser>(std::move(parser), true);
        } else {
            component = std::make_shared<DelayedParser>(std::move(parser), completedOf(loader));
        }
    }
    createParser(name, std::move(component), options);
}

// Sorts the paths into stored, already being fetched and new, then waits for the unfinished
// loaders together. With a stored, b and c fetched by one running loader and d new, awaited holds
// that loader and a new one for d, and the parser waits for two signals.
void LoaderFactory::createForMultiple(std::string_view name, const std::vector<std::string>& paths,
                                      std::shared_ptr<parser::IParser> parser, const LoadOptions& options) {
    std::vector<std::shared_ptr<AssetsLoader>> awaited;
    std::vector<std::string> newPaths;
    for (const std::string& path : paths) {
        if (isLoaded(path)) {
            continue;
        }
        if (std::shared_ptr<AssetsLoader> loader = getLoader(path)) {
            // One loader may hold several of the paths; it is kept once, so that the parser does
            // not wait for the same signal twice.
            if (std::ranges::find(awaited, loader) == awaited.end()) {
                awaited.push_back(std::move(loader));
            }
        } else {
            // New paths are gathered first so that one loader, and one loading entity with one
            // load weight, serves them all.
            newPaths.push_back(path);
        }
    }
    // When nothing is new, no loading entity is made and the load weight is not added to the
    // progress.
    if (!newPaths.empty()) {
        awaited.push_back(createLoader(name, std::move(newPaths), options));
    }
    std::vector<std::shared_ptr<signals::Signal0>> signals;
    for (const auto& loader : awaited) {
        // Finished loaders are left out, since a parser waiting for a signal that has gone by
        // would not start.
        if (!loader->allFinished) {
            signals.push_back(completedOf(loader));
        }
    }
    std::shared_ptr<Parser> component;
    // Reached when all paths are stored, when the loaders found have finished, or when the list is
    // empty: the parser has nothing to wait for.
    if (signals.empty()) {
        component = std::make_shared<Parser>(std::move(parser), true);
    } else {
        component = std::make_shared<MultiDelayedParser>(std::move(parser), signals);
    }
    createParser(name, std::move(component), options);
}

} // namespace quorvent::assets::factory
