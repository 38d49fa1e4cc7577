/*
 * A test harness that owns a ChartState and a ChartScene, seeds the state from a ChartInput and
 * the scene from a content frame, and drives a ChartBuilder made from both. runTo runs the
 * builder's steps in their fixed order up to a given one and remembers where it stopped, so a
 * later call carries on instead of repeating steps. mark and newElements then pick out the canvas
 * elements created after a chosen moment, which is how a test isolates one group of steps.
 */
#pragma once

// Runs the chart build step by step, so that a test can look at what one group of steps adds
// to the canvas on top of what the earlier steps left.

#include <functional>
#include <vector>

#include "ChartFixtures.h"

namespace chart::testing {

class StagedBuild {
public:
    // The same frame becomes both the scroll view's frame and the new content view, so the canvas
    // starts from the given frame.
    explicit StagedBuild(const ChartInput& in, Rect contentFrame = kTestContentFrame)
    {
        state.kinvorraArr = in.kinvorraArr;
        state.fatherSibling = in.fatherSibling;
        state.sibling = in.sibling;
        state.child = in.child;
        scene.scrollViewFrame = contentFrame;
        scene.scrollSubview = ChartScene::makeContentView(contentFrame);
    }
    // builder is made from this object's own state and scene, so copies are refused.
    StagedBuild(const StagedBuild&) = delete;
    StagedBuild& operator=(const StagedBuild&) = delete;

    // The build sequence, step 2 first.
    void runTo(int lastStep)
    {
        const std::vector<std::function<void()>> steps = {
            [&] { builder.step2ClassifySlots(); },
            [&] { builder.step3MakeRowBoxes(); },
            [&] { builder.step4SummariseFatherSiblings(); },
            [&] { builder.step5PlaceUserRow(); },
            [&] { builder.step6PlaceParents(); },
            [&] { builder.step7PlaceGrandparents(); },
            [&] { builder.step8SplitFatherSiblingGroups(); },
            [&] { builder.step9MakeFatherSiblingBoxes(); },
            [&] { builder.step10FatherSiblingLines(); },
            [&] { builder.step11ParentsRowLine(); },
            [&] { builder.step12SplitCousinGroups(); },
            [&] { builder.step13LeftCousins(); },
            [&] { builder.step14RightCousins(); },
            [&] { builder.step15MakeRoomForCousins(); },
            [&] { builder.step16PlaceSpouseAndChildren(); },
            [&] { builder.step17SpreadChildren(); },
            [&] { builder.step18PhotoButtonsAndPlates(); },
            [&] { builder.step19ExtremeBoxes(); },
            [&] { builder.step20FitScrollView(); },
        };
        // Steps are numbered from 2, so step k sits at index k - 2; step 20 is the last entry, and
        // a higher lastStep makes at() throw.
        for (int step = m_next; step <= lastStep; ++step) steps.at(static_cast<std::size_t>(step - 2))();
        m_next = lastStep + 1;
    }

    // Elements created from now on are "new" for newElements().
    void mark() { m_mark = canvas().elements().size(); }
    std::vector<ElementId> newElements(ElementKind kind) const
    {
        std::vector<ElementId> out;
        // Element ids are indices into elements(), in creation order, so every id from m_mark on
        // was created after mark().
        for (std::size_t id = m_mark; id < canvas().elements().size(); ++id)
            if (canvas().element(static_cast<ElementId>(id)).kind == kind)
                out.push_back(static_cast<ElementId>(id));
        return out;
    }
    std::vector<Rect> newLines() const
    {
        std::vector<Rect> out;
        for (ElementId id : newElements(ElementKind::Line)) out.push_back(canvas().frameOf(id));
        return out;
    }

    const Canvas& canvas() const { return scene.scrollSubview; }
    Point centerOf(const TagList& list, std::size_t k) const { return canvas().center(list.element(k)); }

    ChartState state;
    ChartScene scene;
    // Declared after state and scene, so both already exist when builder is constructed from them.
    ChartBuilder builder{state, scene};

private:
    // The next step runTo will run; steps before it have already run.
    int m_next = 2;
    std::size_t m_mark = 0;
};

inline std::vector<std::int64_t> tagsOf(const TagList& list)
{
    return list.tags();
}

}  // namespace chart::testing
