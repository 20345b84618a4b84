#pragma once
// Pointers, keys and text for the frame. The mouse acts as one finger (pointer 0, left button);
// touches keep their own ids; the wheel is a pinch (its delta is exposed). Escape and the
// Android back key are the back key. Screen positions are pixels, origin bottom-left, y up.
//
// Everything that happens between two frames — SDL events, and what tests inject — takes effect
// in the next frame's input phase, in the order it happened.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = '0',
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  Back = 1000,  // the Android back key
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Home,
  End,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// One pointer change of this frame, in order.
struct PointerEvent {
  enum class Kind { Down, Move, Up } kind;
  int id;
  Vec2 position;
};

class Input {
 public:
  // The input phase of a frame: SDL's events (when video runs) and injected ones become this
  // frame's state. The UI system calls it first thing each frame.
  static void BeginFrame();
  // Forgets every pointer, key and queued event.
  static void Reset();

  // Fingers down this frame, including those that lifted in it (phase Ended).
  static int TouchCount() { return static_cast<int>(State().touches.size()); }
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches() { return State().touches; }

  static Vec2 MousePosition() { return State().mousePosition; }
  // 0 left (pointer 0), 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Wheel steps this frame (y > 0: away from the user); the pinch reads y.
  static Vec2 MouseScrollDelta() { return State().scroll; }

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool BackKeyDown() { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Back); }
  // Text typed this frame (UTF-8).
  static const std::string& InputString() { return State().text; }
  // Pointer changes of this frame, in order (the event system consumes them).
  static const std::vector<PointerEvent>& PointerEvents() { return State().events; }

  // SDL's text input (for fields being edited).
  static void StartTextInput();
  static void StopTextInput();

  // Injection for tests; takes effect in the next frame's input phase.
  static void InjectPointerDown(int id, Vec2 screenPosition);
  static void InjectPointerMove(int id, Vec2 screenPosition);
  static void InjectPointerUp(int id, Vec2 screenPosition);
  static void InjectWheel(float delta);
  static void InjectKey(KeyCode key, bool down);
  // Down then up.
  static void InjectKeyPress(KeyCode key);
  static void InjectText(std::string utf8);
  static void InjectMouseButton(int button, bool down);

 private:
  struct Pointer {
    int id;
    Vec2 position, previous;
    bool began, ended;
  };
  struct Raw {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Key, Text, MouseButton } kind;
    int id = 0;
    Vec2 position;
    float value = 0;
    bool down = false;
    std::string text;
  };
  struct FrameState {
    std::vector<Raw> queue;
    std::vector<Pointer> pointers;
    std::vector<Touch> touches;
    std::vector<PointerEvent> events;
    std::vector<int> keysHeld, keysDown, keysUp;
    bool mouseHeld[3] = {}, mouseDown[3] = {}, mouseUp[3] = {};
    Vec2 mousePosition, scroll;
    std::string text;
  };
  static Raw Make(Raw::Kind kind, int id = 0, Vec2 position = {});
  static FrameState& State();
  static void PumpSdl();
  static void Apply(const Raw& raw);
};

}  // namespace Engine
