#pragma once

#include "components/editor/base/PitchObject.h"
#include "drill/PitchTarget.h"
#include "editor/editor/data/ToolData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace components::editor::base {

// A drawing on the pitch: a pitch object in tool mode with a draw area (its transparency layer), selection by a
// press on it, and the drag protocol of its control handles. A handle drag that changes the shape is one undoable
// command.
class ToolObject : public PitchObject, public drill::ToolTarget {
    PLATFORM_CLASS(ToolObject)

    ::editor::editor::data::ToolData& toolData() const {
        return static_cast<::editor::editor::data::ToolData&>(data());
    }
    // Stores the angle in the record without turning anything.
    void set_angle(double value) override;
    void set_isSelected(bool value) override;
    std::shared_ptr<platform::DisplayObject> get_baseMc() const override { return drawArea; }
    double get_lineStroke() const { return lineStroke; }
    void set_lineStroke(double value);
    // Makes a handle draggable: a press on it reports every later pointer move to onPointMove until the release.
    void setupPointDrag(const std::shared_ptr<platform::Sprite>& handle);
    // The drawing's geometry as its record keeps it.
    struct Shape {
        std::optional<std::string> points, pointsArray, pointsBezier;
        bool operator==(const Shape&) const = default;
    };
    Shape shape() const;
    // Back to a shape its record held, redrawn and written to the record again.
    virtual void restoreShape(const Shape& /*shape*/) {}
    void dispose() override;

    // drill::ToolTarget
    double x() const override { return DisplayObject::x(); }
    double y() const override { return DisplayObject::y(); }

    std::shared_ptr<platform::Sprite> drawAreaHolder;
    std::shared_ptr<platform::MovieClip> drawArea;
    const int OFFSET_X = 5;
    const int OFFSET_Y = 5;
    const int OFFSET_DISTANCE = 20;
    std::shared_ptr<platform::Sprite> movingPointObject;
    platform::Point movingPointGlobal;
    platform::Point movingPointLocal;

protected:
    ToolObject() = default;
    void init(std::shared_ptr<::editor::editor::data::ToolData> data);
    virtual void onPointMove(platform::MouseEvent& /*e*/) {}
    void onPointUp(platform::MouseEvent& e);
    virtual void redrawGraphics() {}
    virtual void drawProperties() {}
    virtual void initialize() {}
    std::shared_ptr<platform::DisplayObject> transparencyLayer() const override { return drawArea; }
    // Removes the stage listeners of a handle drag under way.
    void endPointDrag();

    double lineStroke = 0;

private:
    std::vector<std::weak_ptr<platform::Sprite>> handles_;
    std::optional<Shape> shapeAtPress_;
    std::weak_ptr<platform::EventDispatcher> dragStage_;
};

} // namespace components::editor::base
