#include "game/flow/ProcedureMainPlay.h"

#include "framework/ui/UIKit.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "game/home/MainView.h"

namespace Marigold {

using Loom::App;

void ProcedureMainPlay::OnEnter(const Loom::ObjectArray& args) {
  // Whatever the mute setting: a muted channel stays silent by the audio kit's own mute.
  AudioExtension::PlayBGM(App::Audio(), AudioPath::MAIN_BGM);
  if (auto* ui = App::UI()) ui->OpenSync<MainView>(args);
}

// With its exit animation; the switch completes once the home view has closed.
void ProcedureMainPlay::OnLeave(std::function<void()> callback) {
  if (auto* ui = App::UI())
    ui->Close<MainView>(std::move(callback));
  else if (callback)
    callback();
}

}  // namespace Marigold
