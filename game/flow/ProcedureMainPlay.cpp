#include "game/flow/ProcedureMainPlay.h"

#include "game/data/AudioExtension.h"
#include "game/data/Define.h"

namespace Marigold {

ProcedureMainPlay::ViewHooks& ProcedureMainPlay::Views() {
  static ViewHooks hooks;
  return hooks;
}

void ProcedureMainPlay::OnEnter(const Loom::ObjectArray& args) {
  // Whatever the mute setting: a muted channel stays silent by the audio kit's own mute.
  AudioExtension::PlayBGM(Loom::App::Audio(), AudioPath::MAIN_BGM);
  if (Views().open) Views().open(args);  // seam: UIKit::OpenSync<MainView>(args)
}

void ProcedureMainPlay::OnLeave(std::function<void()> callback) {
  // seam: UIKit::Close<MainView>(callback), with its exit animation
  if (Views().close)
    Views().close(std::move(callback));
  else if (callback)
    callback();
}

}  // namespace Marigold
