/*
 * Turns SDL events and injected ones into one snapshot of pointers, keys, wheel and text per
 * frame. PumpSdl and the Inject functions only append Raw records to a shared queue; BeginFrame
 * then replays them in order through Apply, which updates the state. The getters read that
 * snapshot, so their answers hold still from one BeginFrame to the next. Down and up flags last a
 * single frame, while held keys, held buttons, live pointers and the mouse position carry over.
 * All of it sits in one static FrameState without locks, so callers must share a thread.
 */
#include "platform/ui/Input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/render/Display.h"

namespace Engine {
namespace {

// Letters and digits pass straight through because SDL and KeyCode both use their ASCII values:
// SDLK_b is 98 and so is KeyCode::B. A key absent from the switch becomes None, which PumpSdl
// drops, so a new KeyCode also needs a case here before SDL can produce it.
KeyCode FromSdl(SDL_Keycode key) {
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
  switch (key) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    default: return KeyCode::None;
  }
}

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

}  // namespace

Input::Raw Input::Make(Raw::Kind kind, int id, Vec2 position) {
  Raw r;
  r.kind = kind;
  r.id = id;
  r.position = position;
  return r;
}

Input::FrameState& Input::State() {
  static FrameState state;
  return state;
}

// A key or finger physically held across a reset is forgotten; its later release finds no match in
// Apply and raises no up event.
void Input::Reset() { State() = FrameState{}; }

Touch Input::GetTouch(int index) {
  const auto& touches = State().touches;
  // Out of range gives a default Touch, which reads as finger 0 in phase Began, so bound the index
  // by TouchCount() first.
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[index];
}

// The range check guards the three-element arrays; any other button number reads as not pressed.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && State().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && State().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && State().mouseUp[b]; }
bool Input::GetKey(KeyCode key) { return Contains(State().keysHeld, static_cast<int>(key)); }
bool Input::GetKeyDown(KeyCode key) { return Contains(State().keysDown, static_cast<int>(key)); }
bool Input::GetKeyUp(KeyCode key) { return Contains(State().keysUp, static_cast<int>(key)); }

void Input::StartTextInput() {
  // Without video SDL is left alone; injected text still arrives, since it travels through the
  // queue.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}
void Input::StopTextInput() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void Input::InjectPointerDown(int id, Vec2 p) { State().queue.push_back(Make(Raw::Kind::PointerDown, id, p)); }
void Input::InjectPointerMove(int id, Vec2 p) { State().queue.push_back(Make(Raw::Kind::PointerMove, id, p)); }
void Input::InjectPointerUp(int id, Vec2 p) { State().queue.push_back(Make(Raw::Kind::PointerUp, id, p)); }
void Input::InjectWheel(float delta) {
  Raw r = Make(Raw::Kind::Wheel);
  r.value = delta;
  State().queue.push_back(r);
}
void Input::InjectKey(KeyCode key, bool down) {
  Raw r = Make(Raw::Kind::Key, static_cast<int>(key));
  r.down = down;
  State().queue.push_back(r);
}
void Input::InjectKeyPress(KeyCode key) {
  // Both records land in the same frame, so for a key not already held GetKeyDown and GetKeyUp are
  // true together while GetKey stays false.
  InjectKey(key, true);
  InjectKey(key, false);
}
void Input::InjectText(std::string utf8) {
  Raw r = Make(Raw::Kind::Text);
  r.text = std::move(utf8);
  State().queue.push_back(std::move(r));
}
void Input::InjectMouseButton(int button, bool down) {
  Raw r = Make(Raw::Kind::MouseButton, button);
  r.down = down;
  State().queue.push_back(r);
}

void Input::PumpSdl() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  Display* display = Display::Current();
  Vec2 screen = display ? display->Size() : Vec2{1, 1};
  // Window coordinates (y down) to drawable pixels (y up).
  auto fromWindow = [&](Uint32 windowId, int x, int y) {
    // Window units differ from pixels on high-density displays. With a 400x300 window over an
    // 800x600 drawable both scales are 2, so (100, 50) becomes (200, 600 - 100) = (200, 500). An
    // unknown window or a zero size keeps the scale at 1.
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(w, &ww, &wh);
      if (ww > 0 && wh > 0) {
        sx = screen.x / ww;
        sy = screen.y / wh;
      }
    }
    return Vec2{x * sx, screen.y - y * sy};
  };
  auto& queue = State().queue;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        if (auto* r = Runtime::Current()) r->Quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        if (auto* r = Runtime::Current()) r->SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (auto* r = Runtime::Current()) r->SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        if (display && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
          display->RefreshSize();
          // Later events in this same poll loop are then scaled with the new size.
          screen = display->Size();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL can also report a finger as a simulated mouse. The finger events below cover it, and
        // taking both would press pointer 0 as well.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) {
          Vec2 p = fromWindow(e.button.windowID, e.button.x, e.button.y);
          queue.push_back(Make(down ? Raw::Kind::PointerDown : Raw::Kind::PointerUp, 0, p));
        } else {
          // Every button other than left and right counts as 2. Left never comes this way, being
          // pointer 0.
          Raw r = Make(Raw::Kind::MouseButton, e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
          r.down = down;
          queue.push_back(r);
        }
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          queue.push_back(Make(Raw::Kind::PointerMove, 0, fromWindow(e.motion.windowID, e.motion.x, e.motion.y)));
        break;
      case SDL_MOUSEWHEEL: {
        Raw r = Make(Raw::Kind::Wheel);
        r.value = e.wheel.preciseY;
        queue.push_back(r);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        auto kind = e.type == SDL_FINGERDOWN ? Raw::Kind::PointerDown
                    : e.type == SDL_FINGERUP ? Raw::Kind::PointerUp
                                             : Raw::Kind::PointerMove;
        // Finger coordinates are fractions of the window with y down: (0.25, 0.25) on 800x600
        // gives (200, 450).
        Vec2 p{e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y};
        queue.push_back(Make(kind, static_cast<int>(e.tfinger.fingerId), p));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so holding a key gives a single key-down.
        if (e.key.repeat) break;
        KeyCode key = FromSdl(e.key.keysym.sym);
        if (key == KeyCode::None) break;
        Raw r = Make(Raw::Kind::Key, static_cast<int>(key));
        r.down = e.type == SDL_KEYDOWN;
        queue.push_back(r);
        break;
      }
      case SDL_TEXTINPUT: {
        Raw r = Make(Raw::Kind::Text);
        // Copied into the record because the next poll overwrites the event.
        r.text = e.text.text;
        queue.push_back(std::move(r));
        break;
      }
      default: break;
    }
  }
}

void Input::Apply(const Raw& raw) {
  FrameState& s = State();
  auto find = [&](int id) {
    return std::find_if(s.pointers.begin(), s.pointers.end(), [id](const Pointer& p) { return p.id == id; });
  };
  switch (raw.kind) {
    case Raw::Kind::PointerDown: {
      auto it = find(raw.id);
      if (it != s.pointers.end() && !it->ended) {
        it->position = raw.position;  // already down: a move
        s.events.push_back({PointerEvent::Kind::Move, raw.id, raw.position});
        break;
      }
      // An ended entry with this id means the finger lifted and came down again within one frame.
      // The new press replaces it, so touches show one Began, while the events still list the Up
      // and the new Down.
      if (it != s.pointers.end()) s.pointers.erase(it);
      s.pointers.push_back({raw.id, raw.position, raw.position, true, false});
      s.events.push_back({PointerEvent::Kind::Down, raw.id, raw.position});
      if (raw.id == 0) {
        s.mouseHeld[0] = s.mouseDown[0] = true;
        s.mousePosition = raw.position;
      }
      break;
    }
    case Raw::Kind::PointerMove: {
      auto it = find(raw.id);
      if (it != s.pointers.end() && !it->ended) it->position = raw.position;
      if (raw.id == 0) s.mousePosition = raw.position;
      // Pointer 0 reports moves even with no button held, as hovering needs; any other pointer's
      // move counts only while it is down.
      if ((it != s.pointers.end() && !it->ended) || raw.id == 0)
        s.events.push_back({PointerEvent::Kind::Move, raw.id, raw.position});
      break;
    }
    case Raw::Kind::PointerUp: {
      auto it = find(raw.id);
      if (it == s.pointers.end() || it->ended) break;
      it->position = raw.position;
      // Marked, not erased, so the touch can be reported as Ended this frame; the next BeginFrame
      // removes it.
      it->ended = true;
      s.events.push_back({PointerEvent::Kind::Up, raw.id, raw.position});
      if (raw.id == 0) {
        s.mouseHeld[0] = false;
        s.mouseUp[0] = true;
        s.mousePosition = raw.position;
      }
      break;
    }
    case Raw::Kind::Wheel: s.scroll.y += raw.value; break;
    case Raw::Kind::Key:
      // Only a change of state counts: a second down or an up without a down leaves the lists
      // alone, so keysHeld has no duplicates.
      if (raw.down && !Contains(s.keysHeld, raw.id)) {
        s.keysHeld.push_back(raw.id);
        s.keysDown.push_back(raw.id);
      } else if (!raw.down && Contains(s.keysHeld, raw.id)) {
        std::erase(s.keysHeld, raw.id);
        s.keysUp.push_back(raw.id);
      }
      break;
    case Raw::Kind::Text: s.text += raw.text; break;
    case Raw::Kind::MouseButton:
      // Button 0 follows pointer 0 above and is refused here; the bound also keeps the array index
      // in range.
      if (raw.id < 1 || raw.id > 2) break;
      if (raw.down && !s.mouseHeld[raw.id]) s.mouseHeld[raw.id] = s.mouseDown[raw.id] = true;
      if (!raw.down && s.mouseHeld[raw.id]) {
        s.mouseHeld[raw.id] = false;
        s.mouseUp[raw.id] = true;
      }
      break;
  }
}

void Input::BeginFrame() {
  FrameState& s = State();
  // Lifted pointers must go, and previous must take the old position, before new events are
  // applied; otherwise Ended touches would linger and deltas would span more than this frame.
  std::erase_if(s.pointers, [](const Pointer& p) { return p.ended; });
  for (auto& p : s.pointers) {
    p.began = false;
    p.previous = p.position;
  }
  s.events.clear();
  s.keysDown.clear();
  s.keysUp.clear();
  for (int b = 0; b < 3; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
  s.scroll = {};
  s.text.clear();
  // SDL's events join the queue behind whatever was injected since the last frame.
  PumpSdl();
  auto queue = std::move(s.queue);
  s.queue.clear();
  for (const auto& raw : queue) Apply(raw);
  s.touches.clear();
  for (const auto& p : s.pointers) {
    // The first match wins. A tap that starts and ends inside one frame reads Ended, never Began.
    // A press at (10, 10) that moves to (14, 10) in the same frame reads Began with a delta of (4,
    // 0).
    TouchPhase phase = p.ended                       ? TouchPhase::Ended
                       : p.began                     ? TouchPhase::Began
                       : !(p.position == p.previous) ? TouchPhase::Moved
                                                     : TouchPhase::Stationary;
    s.touches.push_back({p.id, p.position, p.position - p.previous, phase});
  }
}

}  // namespace Engine
