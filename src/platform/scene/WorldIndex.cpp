#include <algorithm>

#include "platform/scene/WorldCore.h"

namespace platform {

// Finding by type is polled every frame, often for types that have no
// component at all. Components are kept by concrete type, and each queried
// type remembers which concrete types match it, so a query touches only
// matching components and costs one lookup when there are none.

void WorldCore::Index(Component& component) {
    const std::type_index type = typeid(component);
    byType[type].push_back(&component);
    auto& interested = queriesByType[type];
    for (auto& [queried, query] : queries)
        if (query.tested.insert(type).second && query.matches(&component)) {
            query.types.push_back(type);
            interested.push_back(&query);
        }
    for (TypeQuery* query : interested) query->dirty = true;
}

void WorldCore::UnindexAll(const std::unordered_set<const Component*>& components) {
    std::unordered_set<std::type_index> types;
    for (const Component* component : components) types.insert(typeid(*component));
    for (const std::type_index& type : types) {
        auto it = byType.find(type);
        if (it == byType.end()) continue;
        if (std::erase_if(it->second, [&](const Component* component) { return components.contains(component); }) > 0)
            for (TypeQuery* query : queriesByType[type]) query->dirty = true;
    }
}

const std::vector<Component*>& WorldCore::Candidates(const std::type_info& type, bool (*matches)(Component*)) {
    auto known = queriesByInfo.find(&type);
    if (known == queriesByInfo.end()) known = queriesByInfo.emplace(&type, &Query(type, matches)).first;
    TypeQuery& query = *known->second;
    if (query.dirty) {
        query.found.clear();
        for (const std::type_index& concrete : query.types) {
            const auto& components = byType[concrete];
            query.found.insert(query.found.end(), components.begin(), components.end());
        }
        if (query.types.size() > 1)
            std::sort(query.found.begin(), query.found.end(),
                      [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
        query.dirty = false;
    }
    return query.found;
}

WorldCore::TypeQuery& WorldCore::Query(const std::type_info& type, bool (*matches)(Component*)) {
    auto [it, fresh] = queries.try_emplace(type);
    TypeQuery& query = it->second;
    if (fresh) {
        query.matches = matches;
        for (auto& [concrete, components] : byType) {
            if (components.empty()) continue;  // tried when one of them next appears
            query.tested.insert(concrete);
            if (matches(components.front())) {
                query.types.push_back(concrete);
                queriesByType[concrete].push_back(&query);
            }
        }
    }
    return query;
}

const std::vector<Component*>& World::CandidatesOf(const std::type_info& type, bool (*matches)(Component*)) const {
    return impl_->Candidates(type, matches);
}

}  // namespace platform
