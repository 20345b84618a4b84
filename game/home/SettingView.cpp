/*
 * Shows the settings popup in two forms, one for a running level and one for the home screen,
 * chosen by the open argument. Taps change the audio and vibration services directly, and
 * RefreshButtonState then redraws every switch from those services, so the view keeps no copy of
 * the settings. Leaving a level from here also handles the ad and the analytics event before going
 * home.
 */
#include "game/home/SettingView.h"

#include <any>

#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/LogKit.h"
#include "framework/net/MailKit.h"
#include "framework/res/GameSetting.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/HomeScreens.h"
#include "game/home/HomeTexts.h"
#include "game/play/GamePlayManager.h"
#include "platform/core/Device.h"
#include "platform/core/Settings.h"
#include "platform/ui/Text.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsManager.h"

namespace Marigold {

using Loom::App;

namespace {

std::string Row(const char* path) { return std::string(SettingView::Content) + path; }

}  // namespace

std::unique_ptr<Loom::BaseLogic> SettingView::CreateLogic(const Loom::ObjectArray& args) {
  // The argument has to be a bool exactly: an int 1 fails the cast, answers null and leaves
  // _isLevel as it was. Start reads the flag, so it must be set before then.
  if (!args.empty())
    if (const bool* isLevel = std::any_cast<bool>(&args[0])) _isLevel = *isLevel;
  return nullptr;
}

void SettingView::Start() {
  UIView::Start();
  // A level shows the home and continue rows; elsewhere the version and policy texts take their
  // place.
  Show(Row("obj_content_home"), _isLevel);
  Show(Row("obj_content_btn_continue"), _isLevel);
  Show(Row("obj_content_txt"), !_isLevel);
  const auto* setting = Loom::GameSettingData::Setting();
  // Version 1.4.0 with build code 52 reads "1.4.0-52". Without a settings asset the label stands
  // alone.
  const std::string version = setting ? setting->appInfo.appVersion + "-" + setting->appInfo.appBuildCode : "";
  if (auto* text = FindChildComponent<Engine::Text>(Row("obj_content_txt/txt_version")))
    text->SetText(Translate("version") + " " + version);
  // Labels are found by node path, so renaming a node in the prefab needs the same change here,
  // and in AddEvent for the texts that can be tapped.
  TranslateLabels(&Owner(), {{"root/img_bg/obj_content_title/txt_title", "setting"},
                             {"root/img_bg/obj_content_music/txt_music", "music"},
                             {"root/img_bg/obj_content_sound/txt_sound", "sound"},
                             {"root/img_bg/obj_content_shock/txt_shock", "vibration"},
                             {"root/img_bg/obj_content_help/btn_help/txt_help", "help"},
                             {"root/img_bg/obj_content_home/btn_home/txt_home", "home"},
                             {"root/img_bg/obj_content_btn_continue/btn_continue/txt_continue", "continue"},
                             {"root/img_bg/obj_content_txt/txt_policy", "privacy_policy"},
                             {"root/img_bg/obj_content_txt/txt_seruice", "terms_of_service"}});
  RefreshButtonState();
}

void SettingView::AddEvent() {
  // The handlers below capture this pointer, so the audio service has to outlive the buttons. Each
  // of them allows for null.
  auto* audio = App::Audio();
  CloseOnClick("root/btn_close");
  CloseOnClick(Row("obj_content_btn_continue/btn_continue"));
  Wire(
      Row("obj_content_txt/txt_version"), [this] { OnVersion(); }, true);
  Wire(
      Row("obj_content_txt/txt_policy"), [] { OpenPage("/privacy_policy.html"); }, true);
  Wire(
      Row("obj_content_txt/txt_seruice"), [] { OpenPage("/terms_of_services.html"); }, true);
  // The sound switch moves three channels together, which lets RefreshButtonState read just the UI
  // channel for all of them.
  auto setSound = [audio](bool mute) {
    if (!audio) return;
    audio->SetVoiceMute(mute);
    audio->SetUIMute(mute);
    audio->SetSceneMute(mute);
  };
  // A button is named after the state it shows, not the one it sets: btn_sound_on is visible while
  // sound is on, and tapping it mutes. The music and shock pairs work the same way.
  Wire(Row("obj_content_sound/content_btn/btn_sound_on"), [this, setSound] {
    setSound(true);
    RefreshButtonState();
  });
  Wire(Row("obj_content_sound/content_btn/btn_sound_off"), [this, setSound] {
    setSound(false);
    RefreshButtonState();
  });
  Wire(Row("obj_content_music/content_btn/btn_music_on"), [this, audio] {
    if (audio) audio->SetBGMMute(true);
    RefreshButtonState();
  });
  Wire(Row("obj_content_music/content_btn/btn_music_off"), [this, audio] {
    if (audio) audio->SetBGMMute(false);
    RefreshButtonState();
  });
  Wire(Row("obj_content_shock/content_btn/btn_shock_on"), [this] {
    Loom::BuzzVibrationMgr::Instance().SetEnable(false);
    RefreshButtonState();
  });
  Wire(Row("obj_content_shock/content_btn/btn_shock_off"), [this] {
    Loom::BuzzVibrationMgr::Instance().SetEnable(true);
    // Played after vibration is enabled, so the tap that turns it on can be felt; before SetEnable
    // it would still fall under the disabled setting.
    Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::LightImpact);
    RefreshButtonState();
  });
  Wire(Row("obj_content_help/btn_help"), [] {
    if (auto* mail = App::Mail())
      mail->SendMailByMailApp({Engine::Settings::GetString(SupportMailKey)}, "Lookwright", "", "",
                              Engine::Device::DeviceId(), PlayerDataManager::Instance().CurrMainlineLevel());
  });
  Wire(Row("obj_content_home/btn_home"), [this] { OnHome(); });
}

void SettingView::OnDeviceBack() { CloseSelf(); }

void SettingView::RefreshButtonState() {
  auto* audio = App::Audio();
  // The services store mutes, so the values are inverted: UIMute true gives sound false and shows
  // the off button. Without an audio service both sound and music appear as on.
  const bool sound = !(audio && audio->UIMute()), music = !(audio && audio->BGMMute());
  const bool vibration = Loom::BuzzVibrationMgr::Instance().GetEnable();
  Show(Row("obj_content_sound/content_btn/btn_sound_on"), sound);
  Show(Row("obj_content_sound/content_btn/btn_sound_off"), !sound);
  Show(Row("obj_content_music/content_btn/btn_music_on"), music);
  Show(Row("obj_content_music/content_btn/btn_music_off"), !music);
  Show(Row("obj_content_shock/content_btn/btn_shock_on"), vibration);
  Show(Row("obj_content_shock/content_btn/btn_shock_off"), !vibration);
}

void SettingView::Show(const std::string& path, bool show) const {
  // A node that is not found is passed over, so a row absent from the layout does not stop the
  // others.
  if (Engine::Node* node = FindChild(path)) node->SetActive(show);
}

// The texts of the version row have no press effect, no sound and no haptic.
void SettingView::Wire(const std::string& path, std::function<void()> action, bool plain) {
  using namespace Loom;
  // A missing button is left unwired without any error.
  Engine::Node* button = FindChild(path);
  if (!button) return;
  if (plain)
    Utility::UIButton::AddButtonListener(button, std::move(action), Utility::BtnEffectType::None,
                                         Utility::BtnSoundType::None, Utility::BtnVibrationType::None);
  else
    Utility::UIButton::AddButtonListener(button, std::move(action));
}

void SettingView::OnVersion() {
  // The count rises before the test, so the tap that reaches VersionTapsToDebugMenu is the one
  // that opens the menu. Other taps in between do not reset it.
  if (++_clickVersionCount < VersionTapsToDebugMenu) return;
  CloseSelf();
  IHomeScreens::Get().OpenCheatView();
}

void SettingView::OpenPage(const char* page) {
  // The host setting and the page are joined as they are, so the page has to bring its own leading
  // slash.
  Engine::Device::OpenURL(Engine::Settings::GetString(WebHostKey) + page);
}

void SettingView::OnHome() {
  // The view closes first; what follows works with locals and singletons, not with members of this
  // view.
  CloseSelf();
  // Check mode goes back to its own screen and returns early, so it shows no ad, reports no level
  // end and does not call GoHome.
  if (App::GetData<bool>(Define::Const::ISCHECKMODE)) {
    IHomeScreens::Get().EnterCheckMode();
    return;
  }
  const GamePlayModel* model = GamePlayManager::Instance().GetGamePlayModel();
  // A plain pointer that does not keep the level data alive, so it is used for the ad and the
  // report before GoHome leaves the level. It is null when there is no model or no level data, and
  // then no ad is requested.
  const LevelConfigData* level = model && model->GetLevelData() ? model->GetLevelData().get() : nullptr;
  if (level)
    AdManager::Instance().ShowInterstitialAd(level->levelType, level->levelIdx, "home_int",
                                             [] { Loom::LogKit::I("Dissmiss"); });
  // While the success view is open, no "exit" is reported for the level. Otherwise the event
  // carries the number of removed patches, or 0 without a model.
  if (!IHomeScreens::Get().IsGameSuccessViewOpen())
    AnalyticsManager::Instance().LevelEnd("exit", level,
                                          model ? static_cast<int>(model->GetRemovedPatchList().size()) : 0);
  // Going home does not wait for the ad: its callback only writes a log line.
  GoHome();
}

}  // namespace Marigold
