// Finding a panel's nodes and widgets by their path when the controller prepares the interface.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene.h"

namespace starhold::ui {

// The path of nested node names: Path("Score", "ScoreText") is "Score/ScoreText".
template <class... Names>
std::string Path(std::string_view first, Names... rest) {
    std::string path(first);
    ((path += '/', path += std::string_view(rest)), ...);
    return path;
}

// The node itself, or its widget of type T; null for a missing node or widget.
template <class T = platform::Node>
T* As(platform::Node* node) {
    if constexpr (std::is_same_v<T, platform::Node>) {
        return node;
    } else {
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }
}

// The node at `path` under `root` (null when either is missing), or its widget of type T.
template <class T = platform::Node>
T* Find(platform::Node* root, std::string_view path) {
    return As<T>(root != nullptr ? root->FindPath(path) : nullptr);
}

// Writes "PrepareUI: no interface element <path>" to the error log.
void LogMissing(std::string_view path);

// As Find, for a node the layout always builds: a missing one is logged.
template <class T = platform::Node>
T* Get(platform::Node* root, std::string_view path) {
    platform::Node* node = Find(root, path);
    if (node == nullptr) {
        LogMissing(path);
    }
    return As<T>(node);
}

}  // namespace starhold::ui
