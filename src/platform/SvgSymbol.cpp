/*
 * Splits the SVG of a symbol into frames, each a tree of named parts and standalone SVG layers.
 * Walker first indexes ids and gathers shared definitions and styles, then walks the root's
 * children once per frame. Neighbouring drawing elements collect in a run, which is flushed to a
 * layer when a part or an opened group interrupts it, so document order is kept. A layer is a
 * complete SVG text made of the root tag, the shared definitions, the enclosing groups and the
 * run; that text is also the pool key under which equal layers share one object.
 */
#include "platform/SvgSymbol.h"

#include "platform/Xml.h"

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>

namespace platform {
namespace {

// ---- transform attribute ----

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

// Reads numbers until the text ends or something that is no number turns up, and keeps what came
// before. A minus sign also starts a new number, so "10-5" gives 10 and -5.
std::vector<double> numbersIn(std::string_view args) {
    std::vector<double> out;
    std::size_t i = 0;
    while (i < args.size()) {
        while (i < args.size() && isSeparator(args[i])) ++i;
        // std::from_chars does not accept a leading plus sign, so it is skipped here.
        if (i < args.size() && args[i] == '+') ++i;
        double v = 0;
        const auto res = std::from_chars(args.data() + i, args.data() + args.size(), v);
        if (res.ec != std::errc()) break;
        out.push_back(v);
        i = static_cast<std::size_t>(res.ptr - args.data());
    }
    return out;
}

// The six values are a, b, c, d, tx, ty, with x' = a*x + c*y + tx and y' = b*x + d*y + ty. Missing
// arguments get defaults: scale(2) becomes {2, 0, 0, 2, 0, 0}. An unknown name, or a matrix
// without exactly six numbers, gives the default Matrix.
Matrix itemMatrix(std::string_view name, const std::vector<double>& v) {
    const auto arg = [&](std::size_t i, double def) { return i < v.size() ? v[i] : def; };
    const double rad = arg(0, 0) * std::numbers::pi / 180;
    if (name == "matrix" && v.size() == 6) return {v[0], v[1], v[2], v[3], v[4], v[5]};
    if (name == "translate") return {1, 0, 0, 1, arg(0, 0), arg(1, 0)};
    if (name == "scale") return {arg(0, 1), 0, 0, arg(1, arg(0, 1)), 0, 0};
    if (name == "skewX") return {1, 0, std::tan(rad), 1, 0, 0};
    if (name == "skewY") return {1, std::tan(rad), 0, 1, 0, 0};
    if (name == "rotate") {
        const double c = std::cos(rad), s = std::sin(rad), cx = arg(1, 0), cy = arg(2, 0);
        // The translation keeps the centre in place: rotate(90 10 0) has c = 0 and s = 1, which
        // gives tx = 10 and ty = -10, so the point (10, 0) maps to itself.
        return {c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy};
    }
    return {};
}

// ---- document walk ----

std::string partName(const pugi::xml_node& g) {
    // data-name is taken whole; only an id is cut, at its first "__".
    if (const auto n = g.attribute("data-name")) return n.value();
    std::string id = g.attribute("id").value();
    const auto cut = id.find("__");
    return cut == std::string::npos ? id : id.substr(0, cut);
}

bool isPartGroup(const pugi::xml_node& n) {
    return n.type() == pugi::node_element && std::string_view(n.name()) == "g" &&
           (n.attribute("data-name") || n.attribute("id"));
}

bool hasPartInside(const pugi::xml_node& n) {
    for (const auto& c : n.children())
        if (isPartGroup(c) || hasPartInside(c)) return true;
    return false;
}

// Elements that never draw at their place: definitions are copied into every layer instead.
bool isNonDrawing(const pugi::xml_node& n) {
    const std::string_view name = n.name();
    // Text and comment nodes count as non-drawing too, and a colon marks a prefixed element such
    // as x:data.
    return n.type() != pugi::node_element || name == "defs" || name == "style" || name == "title" || name == "desc" ||
           name == "metadata" || name.find(':') != std::string_view::npos;
}

// Frame number of a root group, or 0.
int frameNumber(const pugi::xml_node& n) {
    if (n.type() != pugi::node_element || std::string_view(n.name()) != "g") return 0;
    std::string_view text;
    // data-frame wins over the id: if it is present but not a number, the id is not tried.
    if (const auto f = n.attribute("data-frame")) text = f.value();
    else if (std::string_view id = n.attribute("id").value(); id.starts_with("frame")) text = id.substr(5);
    int value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number from 1 up: "frame12" gives 12, while "frame2b", "frame0", a
    // bare "frame" and an overflowing number give 0.
    return res.ec == std::errc() && res.ptr == text.data() + text.size() && value >= 1 ? value : 0;
}

// Ids named by href="#id" and url(#id) in n's attributes (and its descendants' when deep).
void collectReferences(const pugi::xml_node& n, std::set<std::string>& ids, bool deep = true) {
    for (const auto& a : n.attributes()) {
        std::string_view v = a.value();
        const std::string_view attr = a.name();
        if ((attr == "href" || attr == "xlink:href") && v.starts_with("#")) ids.insert(std::string(v.substr(1)));
        // One value can hold several references: "fill:url(#a);stroke:url(#b)" yields a and b.
        for (auto at = v.find("url(#"); at != std::string_view::npos; at = v.find("url(#", at + 5)) {
            const auto end = v.find(')', at);
            if (end != std::string_view::npos) ids.insert(std::string(v.substr(at + 5, end - at - 5)));
        }
    }
    if (!deep) return;
    for (const auto& c : n.children()) collectReferences(c, ids);
}

void collectIds(const pugi::xml_node& n, std::set<std::string>& ids) {
    if (const auto id = n.attribute("id")) ids.insert(id.value());
    for (const auto& c : n.children()) collectIds(c, ids);
}

// An enclosing group that is reopened around a layer's elements so that they inherit its
// attributes. keepTransform is false once the display tree applies the group's transform, which
// would otherwise count twice.
struct Ancestor {
    pugi::xml_node node;
    bool keepTransform;
};

// Holds node handles into the parsed document and a reference to the pool, so both must outlive
// it. The root tag, shared definitions and id index are built once and serve all frames.
class Walker {
public:
    Walker(const pugi::xml_node& svg, SvgSymbol::LayerPool& layers) : layers_(layers) {
        rootOpen_ = "<svg";
        for (const auto& a : svg.attributes()) {
            const std::string_view n = a.name();
            // Without these attributes a layer keeps the plain coordinates of its elements, the
            // same ones the part transforms are written in.
            if (n == "width" || n == "height" || n == "viewBox" || n == "transform") continue;
            rootOpen_ += " " + std::string(n) + "=\"" + escaped(a.value()) + "\"";
        }
        if (!svg.attribute("xmlns")) rootOpen_ += " xmlns=\"http://www.w3.org/2000/svg\"";
        if (!svg.attribute("xmlns:xlink")) rootOpen_ += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
        rootOpen_ += ">";
        index(svg, false);
    }

    // Steps of one container's children; parts inside unnamed wrappers get the wrappers' transforms.
    void walk(const pugi::xml_node& container, std::vector<Ancestor>& ancestors, const Matrix& wrapper,
              int frame, std::vector<SymbolNode>& out) {
        std::vector<pugi::xml_node> run;
        for (const auto& child : container.children()) {
            if (ancestors.empty() && frameNumber(child)) {
                // Another frame's group does not flush the run, so the elements before and after
                // it can still end up in one layer.
                if (frameNumber(child) != frame) continue;
                flush(run, ancestors, out);
                // Frame groups are tested before parts because an id such as "frame2" would also
                // make them parts. Once inside, ancestors is not empty, so a nested "frame3" is an
                // ordinary part.
                descendWrapper(child, ancestors, wrapper, frame, out);
            } else if (isPartGroup(child)) {
                flush(run, ancestors, out);
                SymbolNode part;
                part.name = partName(child);
                // The left matrix applies first: a part with translate(5 0) inside a scale(2)
                // wrapper has its origin at x = 10.
                part.transform = Matrix::multiply(parseSvgTransform(child.attribute("transform").value()), wrapper);
                // The part's own placement and that of the wrappers above it belong to the display tree now.
                std::vector<Ancestor> inner = ancestors;
                for (auto& a : inner) a.keepTransform = false;
                inner.push_back({child, false});
                // The wrapper matrix starts afresh, since inner parts are placed relative to this
                // one.
                walk(child, inner, Matrix{}, frame, part.children);
                out.push_back(std::move(part));
            } else if (!isNonDrawing(child) && std::string_view(child.name()) == "g" && hasPartInside(child)) {
                // A plain group that contains a part has to be opened up, or the part would be
                // drawn into the layer instead of becoming a node.
                flush(run, ancestors, out);
                descendWrapper(child, ancestors, wrapper, frame, out);
            } else if (!isNonDrawing(child)) {
                run.push_back(child);
            }
        }
        flush(run, ancestors, out);
    }

private:
    static std::string escaped(std::string_view v) {
        std::string s;
        for (char c : v) {
            if (c == '&') s += "&amp;";
            else if (c == '<') s += "&lt;";
            else if (c == '"') s += "&quot;";
            else s += c;
        }
        return s;
    }

    void index(const pugi::xml_node& n, bool inDefs) {
        for (const auto& c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            const bool defs = inDefs || std::string_view(c.name()) == "defs";
            // emplace keeps the first element when an id occurs twice.
            if (const auto id = c.attribute("id")) byId_.emplace(id.value(), std::make_pair(c, defs));
            // Nested defs and styles are already in the printed text of the outer defs, so they
            // are not added again.
            if (!inDefs && (std::string_view(c.name()) == "defs" || std::string_view(c.name()) == "style"))
                shared_ += printXml(c);
            index(c, defs);
        }
    }

    void descendWrapper(const pugi::xml_node& g, std::vector<Ancestor>& ancestors, const Matrix& wrapper, int frame,
                        std::vector<SymbolNode>& out) {
        ancestors.push_back({g, true});
        // The group's transform goes two ways: through the matrix to parts inside it, and through
        // keepTransform into the text of layers drawn directly in it.
        walk(g, ancestors, Matrix::multiply(parseSvgTransform(g.attribute("transform").value()), wrapper), frame,
             out);
        ancestors.pop_back();
    }

    std::string wrapperOpen(const Ancestor& a) const {
        std::string s = "<g";
        for (const auto& attr : a.node.attributes()) {
            const std::string_view n = attr.name();
            // Leaving out names and frame numbers lets equal content from differently named groups
            // produce the same text, and so the same layer.
            if (n == "id" || n == "data-name" || n == "data-frame" || (n == "transform" && !a.keepTransform)) continue;
            s += " " + std::string(n) + "=\"" + escaped(attr.value()) + "\"";
        }
        return s + ">";
    }

    // Elements outside <defs> that the layer refers to, copied into its own <defs>.
    std::string referencedCopies(const std::vector<pugi::xml_node>& run, const std::vector<Ancestor>& ancestors) const {
        std::set<std::string> wanted, done;
        for (const auto& n : run) collectReferences(n, wanted);
        for (const auto& n : run) collectIds(n, done); // drawn here already
        for (const auto& a : ancestors) collectReferences(a.node, wanted, false);
        std::string copies;
        while (!wanted.empty()) {
            const std::string id = *wanted.begin();
            wanted.erase(wanted.begin());
            // An id is handled once, so elements that refer to each other in a circle do not loop
            // forever.
            if (!done.insert(id).second) continue;
            const auto it = byId_.find(id);
            if (it == byId_.end() || it->second.second) continue; // unknown, or already in the shared defs
            copies += printXml(it->second.first);
            collectReferences(it->second.first, wanted);
        }
        return copies.empty() ? copies : "<defs>" + copies + "</defs>";
    }

    void flush(std::vector<pugi::xml_node>& run, const std::vector<Ancestor>& ancestors,
               std::vector<SymbolNode>& out) {
        if (run.empty()) return;
        std::string text = rootOpen_ + shared_ + referencedCopies(run, ancestors);
        for (const auto& a : ancestors) text += wrapperOpen(a);
        for (const auto& n : run) text += printXml(n);
        for (std::size_t i = 0; i < ancestors.size(); ++i) text += "</g>";
        text += "</svg>";
        run.clear();
        auto& layer = layers_[text];
        // The map has its own copy of the key, so text can be moved from here.
        if (!layer) layer = std::make_shared<SvgLayer>(std::move(text));
        SymbolNode node;
        node.layer = layer;
        out.push_back(std::move(node));
    }

    std::string rootOpen_;
    std::string shared_;
    std::map<std::string, std::pair<pugi::xml_node, bool>> byId_; // id -> (element, inside <defs>)
    SvgSymbol::LayerPool& layers_; // one layer object per distinct text
};

} // namespace

// Example: in "translate(10 0) scale(2)" the scale applies first, so x = 3 becomes 6 and then 16.
// An unclosed last item ends the reading, and the items before it still count.
Matrix parseSvgTransform(std::string_view text) {
    Matrix total;
    std::vector<Matrix> items;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto open = text.find('(', i);
        const auto close = text.find(')', open);
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        std::string_view name = text.substr(i, open - i);
        while (!name.empty() && isSeparator(name.front())) name.remove_prefix(1);
        while (!name.empty() && isSeparator(name.back())) name.remove_suffix(1);
        items.push_back(itemMatrix(name, numbersIn(text.substr(open + 1, close - open - 1))));
        i = close + 1;
    }
    // The rightmost item applies to points first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) total = Matrix::multiply(total, *it);
    return total;
}

std::shared_ptr<const SvgSymbol> SvgSymbol::parse(std::string_view svgText, LayerPool* pool) {
    const auto doc = parseXml(svgText);
    const pugi::xml_node svg = doc.document_element();
    if (std::string_view(svg.name()) != "svg") throw std::runtime_error("not an SVG document");
    // The highest frame number sets the count. If "frame3" is the sole frame group, there are
    // three frames, and the first two show just the common content.
    int frames = 1;
    for (const auto& c : svg.children()) frames = std::max(frames, frameNumber(c));

    auto symbol = std::make_shared<SvgSymbol>();
    LayerPool own;
    // Without a caller's pool, layers are shared within this symbol only; the nodes keep them
    // alive after the local pool is gone.
    Walker walker(svg, pool ? *pool : own);
    for (int f = 1; f <= frames; ++f) {
        std::vector<Ancestor> ancestors;
        symbol->frames_.emplace_back();
        walker.walk(svg, ancestors, Matrix{}, f, symbol->frames_.back());
    }
    return symbol;
}

} // namespace platform
