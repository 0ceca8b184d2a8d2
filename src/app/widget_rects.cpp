// Collecting the screen rects of active interface nodes and writing them as JSON.
#include "app/widget_rects.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace app {

namespace {

// Walks the scene trees depth first and turns the rectangles found into a JSON object keyed by
// node path. An inactive node or a disabled canvas ends the walk for its whole subtree; nodes
// outside a canvas are walked through but not listed. One set of seen paths serves both roots, the
// active scene first, which keeps the JSON keys unique.
void Collect(const platform::Node& node, bool under_canvas, std::set<std::string>& seen,
             std::vector<WidgetRect>& out) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    if (const auto* canvas = node.GetComponent<platform::Canvas>()) {
        if (!canvas->Enabled()) {
            return;
        }
        under_canvas = true;
    }
    if (under_canvas) {
        if (const auto* rect = node.GetComponent<platform::RectTransform>()) {
            std::string path = node.Path();
            if (seen.insert(path).second) {
                out.push_back({std::move(path), rect->ScreenRect()});
            }
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Collect(node.Child(i), under_canvas, seen, out);
    }
}

void AppendEscaped(std::string& out, const std::string& text) {
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The unsigned cast keeps UTF-8 bytes, which can be negative as plain char, out of the
            // control-character branch.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
}

std::string Pixels(float value) {
    // Halves round away from zero: 10.5 gives 11.
    return std::to_string(static_cast<long>(std::lround(value)));
}

}  // namespace

std::vector<WidgetRect> ActiveWidgetRects(platform::SceneManager& scenes) {
    std::vector<WidgetRect> rects;
    std::set<std::string> seen;
    for (platform::Node* root : {&scenes.Root(), &scenes.PersistentRoot()}) {
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            // Starting at the children leaves the two roots themselves out of the list.
            Collect(root->Child(i), false, seen, rects);
        }
    }
    return rects;
}

std::string WidgetRectsJson(const std::vector<WidgetRect>& rects) {
    std::string json = "{";
    for (size_t i = 0; i < rects.size(); ++i) {
        const WidgetRect& widget = rects[i];
        json += i == 0 ? "\n  \"" : ",\n  \"";
        AppendEscaped(json, widget.path);
        json += "\": [" + Pixels(widget.rect_px.min.x) + ", " + Pixels(widget.rect_px.min.y) + ", " +
                Pixels(widget.rect_px.max.x) + ", " + Pixels(widget.rect_px.max.y) + "]";
    }
    // An empty list closes on the same line, as {}.
    json += rects.empty() ? "}\n" : "\n}\n";
    return json;
}

}  // namespace app
