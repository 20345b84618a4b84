#pragma once
// The UI's share of each frame, hooked into the runtime:
//   input phase   - Input::BeginFrame (SDL events and injected ones), then the event system;
//   render phase  - root canvases placed, layouts rebuilt, the draw list built (layout and
//                   logic), then executed and presented (rasterising);
//   end of frame  - unused text rasters dropped.
// Construct it after the runtime and the display; it unhooks itself when destroyed.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFrame.h"

namespace Engine {

class Display;
class Runtime;

class UiSystem {
 public:
  // Without a display the UI still lays out and takes input, and draws nothing.
  explicit UiSystem(Display* display);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* Current() { return s_current; }
  EventSystem& Events() { return _events; }
  Display* GetDisplay() const { return _display; }
  void SetClearColor(Color c) { _clear = c; }

  // The render phase in its two halves (the runtime's render hook runs both, then lets the draw
  // list go, so that it holds the frame's pictures no longer than it is drawn: a closed level's
  // picture goes before the next level's is decoded).
  void PrepareFrame();  // canvases, layout, draw list
  void DrawFrame();     // execute and present (the list made again from the nodes once let go)
  const UiFrame& Frame() const { return _frame; }
  const DrawList& List();

  struct Timings {
    double layoutSeconds = 0;  // canvases, layout, draw list (text rasterising excluded)
    double rasterSeconds = 0;  // text rasterising, draw calls and present
  };
  const Timings& LastTimings() const { return _timings; }

 private:
  void MakeList();

  static UiSystem* s_current;
  Display* _display;
  Runtime* _runtime;
  EventSystem _events;
  UiFrame _frame;
  DrawList _list;
  bool _listGone = false;  // let go after its frame was drawn
  Color _clear = Color::Black();
  Timings _timings;
  int _hooks[3] = {0, 0, 0};
};

// Registers every UI component type with the template loader (and the materials).
void RegisterUiComponents();

}  // namespace Engine
