/*
 * Components that append "<object>:<event>" strings to one shared list as their event handler
 * methods are called. A test puts a recorder on an object, sends it input, then compares the list
 * with the sequence it expects, which checks both who got an event and in what order. Click and
 * scroll recorders also keep a value from their latest event. Nothing here empties the list, so
 * its user has to clear it between checks.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/events/IBeginDragHandler.h"
#include "engine/events/IDragHandler.h"
#include "engine/events/IDropHandler.h"
#include "engine/events/IEndDragHandler.h"
#include "engine/events/IInitializePotentialDragHandler.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/events/IPointerDownHandler.h"
#include "engine/events/IPointerEnterHandler.h"
#include "engine/events/IPointerExitHandler.h"
#include "engine/events/IPointerUpHandler.h"
#include "engine/events/IScrollHandler.h"
#include "engine/events/PointerEventData.h"

namespace engine::testing {

// Handlers that write "<object>:<event>" into one shared log, each kind on its own
// component so a test chooses which events an object takes.
inline std::vector<std::string>& EventLog() {
    // A local static of an inline function is one object for the whole program, built on the first
    // call. It outlives a single test, so entries carry over unless cleared.
    static std::vector<std::string> log;
    return log;
}

class Recorder : public MonoBehaviour {
protected:
    // The name is read when the event arrives. Objects that share a name give entries that can't
    // be told apart.
    void Note(const char* event) { EventLog().push_back(gameObject()->name() + ":" + event); }
};

class ClickRecorder : public Recorder,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    // 0 until the first click; later clicks overwrite it.
    int lastClickCount = 0;
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& e) override {
        lastClickCount = e.clickCount;
        Note("click");
    }
};

class DragRecorder : public Recorder,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

class DropRecorder : public Recorder, public IDropHandler {
public:
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

class ScrollRecorder : public Recorder, public IScrollHandler {
public:
    Vector2 lastDelta;
    void OnScroll(PointerEventData& e) override {
        lastDelta = e.scrollDelta;
        Note("scroll");
    }
};

class HoverRecorder : public Recorder, public IPointerEnterHandler, public IPointerExitHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
};

}  // namespace engine::testing
