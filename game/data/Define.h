#pragma once
// The game's vocabulary: event ids of the bus, storage keys of the player state, remote keys,
// analytics names, gameplay constants and sound paths. These texts go on the bus, into storage and
// into lookups, so they stay exactly as they are (misspellings included).

namespace Marigold::Define {

// Every id is dispatched synchronously; the comment gives its arguments.
namespace Event {
inline constexpr const char* PatchRemoved = "PatchFindAndRemovedEvent";                             // PatchData
inline constexpr const char* PatchSelected = "PatchFindSelectedEvent";                              // PatchData or null
inline constexpr const char* PatchLongPress = "PatchLongPressEvent";                                // PatchData
inline constexpr const char* PatchLongPressCancel = "PatchLongPressCancelEvent";                    // none
inline constexpr const char* HpChanged = "HpChangedEvent";                                          // none
inline constexpr const char* LevelSuccess = "LevelSuccessEvent";                                    // none
inline constexpr const char* GameCollectHintsPopupComplete = "GameCollectHintsPopupCompleteEvent";  // none
inline constexpr const char* AFREWARDADLOADED = "AwardsAdsLoadEvent";                               // none
inline constexpr const char* CONFIGLOADCOMPLETE = "CfgLoadEndEvent";                                // none
inline constexpr const char* LANGUAGECONFIGLOADCOMPLETE = "LANGUAGE_CONFIG_LOAD_COMPLETE";          // reserved
inline constexpr const char* GATEWAYLOADCONFIG = "GateWayLoadEvent";                                // none
inline constexpr const char* CoinChanged = "CoinChangedEvent";                                      // none
inline constexpr const char* HintNumChanged = "HintNumChangedEvent";                                // none
inline constexpr const char* ScoreChanged = "ScoreChangedEvent";                                    // reserved
inline constexpr const char* UseProps = "UsePropsEvent";                                            // reserved
}  // namespace Event

// Keys of the player state. The prefixed keys are completed by plain concatenation: the level
// number in decimal for the three level counters, "_" and the played-level key for PLAYEDLEVELSINFO.
namespace LocalStorage {
inline constexpr const char* CURRMAINLINELEVEL = "CurMainlineLevel";
inline constexpr const char* USERBPLAY = "UserBPlay";
inline constexpr const char* PLAYEDLEVELSINFO = "PlayedLevelInfo";
inline constexpr const char* MAINLINEPLAYEDLEVELLIST = "MainlinePLayedList";
inline constexpr const char* HINTSNUMBER = "HintsNum";
inline constexpr const char* UNCLAIMEDHINTSNUMBER = "UncliamHintsNum";
inline constexpr const char* CURRMAINLINEPLAYCOUNT = "CurMainlinePlayedCount";
inline constexpr const char* CURRMAINLINEPLAYTIME = "CurMainlinePlayTime";
inline constexpr const char* CURRMAINLINEPLAYREVIVE = "CurMainlineReviveTimes";
inline constexpr const char* USERCOIN = "CoinNum";
inline constexpr const char* HINTCURLEVEL = "CurHintsProgress";
inline constexpr const char* HINTCURMAXLEVEL = "CurHintMaxLevel";
inline constexpr const char* ISOPENDEVELOPERMODE = "OpenDebugMode";
inline constexpr const char* MAINLINECONFIGGENERATION = "MainlineCfgGeneration";
inline constexpr const char* LANGUAGECONFIGGENERATION = "LanguageCfgGeneration";
// Decimal Unix seconds of the first start.
inline constexpr const char* FIRSTENTERGAMETIME = "FirstEnterGameTime";
}  // namespace LocalStorage

namespace RemoteConfig {
inline constexpr const char* RELEASEGATEWAYCONFIG = "release_gateway";
inline constexpr const char* QAGATEWAYCONFIG = "qa_gateway";
inline constexpr const char* DEBUGGATEWAYCONFIG = "debug_gateway";
inline constexpr const char* CDN = "cdn";
inline constexpr const char* ADCONFIG = "ad_config";
inline constexpr const char* AD = ADCONFIG;  // the same key
inline constexpr const char* GAMEPLAYCONFIG = "gameplay_config";
inline constexpr const char* RATING = "rating_config";
inline constexpr const char* MAINVIEWCONFIG = "mian_view_config";
}  // namespace RemoteConfig

namespace AnalyticsEvent {
inline constexpr const char* LEVELSTART = "level_start";
inline constexpr const char* LEVELEND = "level_end";
inline constexpr const char* LEVELENDSUCCESS = "level_end_success";
inline constexpr const char* EARNVIRTUALCURRENCY = "earn_virtual_currency";
inline constexpr const char* SPENDVIRTUALCURRENCY = "spend_virtual_currency";
}  // namespace AnalyticsEvent

namespace Const {
inline constexpr float PSDDESIGNRESOLUTIONWIDTH = 1668.0f;  // design space of a level picture
inline constexpr float PSDDESIGNRESOLUTIONHEIGHT = 2424.0f;
inline constexpr int MAXHP = 5;                             // hearts at the start of a level
inline constexpr float MINPATCHSIZE = 10.0f;                // smallest patch size
inline constexpr float EXTRAPATCHSIZE = 80.0f;              // added on each axis to a patch's hit area
inline constexpr int HINTSNUMBER = 2;                       // hints earned per completed hint-reward segment
inline constexpr int HINTSPOPUPLEVELID = 2;                 // level number of the hints popup
inline constexpr int COMBOSHOWNUMBER = 3;                   // consecutive finds from which a combo shows
inline constexpr int COMBORESETSECONDS = 5;                 // seconds between finds after which the combo restarts
inline constexpr const char* ISCHECKMODE = "is_checkmode";  // procedure data key (bool)
}  // namespace Const

namespace Net {
inline constexpr const char* NETRECEIVEWITHCMD = "NET_RECEIVE_WITH_CMD_";  // reserved
inline constexpr const char* RECEIVECHATMSG = "ReceiveChatMsg";            // no arguments
}  // namespace Net

namespace UI {
inline constexpr const char* LOGINBTNCLICK = "LOGIN_1001";  // no arguments
}  // namespace UI

}  // namespace Marigold::Define

namespace Marigold::AudioPath {
inline constexpr const char* MAIN_BGM = "Assets/Marigold/Bundles/Audio/Music/home_bgm.mp3";
inline constexpr const char* GAME_BGM = "Assets/Marigold/Bundles/Audio/Music/game_bgm.mp3";
inline constexpr const char* BTN_CLICK = "Assets/Marigold/Bundles/Audio/Sound/click_the_button.mp3";
inline constexpr const char* POP_UP_WINDOW = "Assets/Marigold/Bundles/Audio/Sound/pop_up_window.mp3";
inline constexpr const char* ERROR_CLICK = "Assets/Marigold/Bundles/Audio/Sound/error_prompt.mp3";
inline constexpr const char* CORRECT_CLICK = "Assets/Marigold/Bundles/Audio/Sound/victory.mp3";
inline constexpr const char* REWARD_GET = "Assets/Marigold/Bundles/Audio/Sound/obtain_props.mp3";
inline constexpr const char* FAILED = "Assets/Marigold/Bundles/Audio/Sound/failure.mp3";
inline constexpr const char* USE_PROPS = "Assets/Marigold/Bundles/Audio/Sound/use_props.mp3";
inline constexpr const char* SETTLEMENT_FIREWORK_PAPER =
    "Assets/Marigold/Bundles/Audio/Sound/settlement_firework_paper.mp3";
inline constexpr const char* SETTLEMENT_COMPLETE = "Assets/Marigold/Bundles/Audio/Sound/settlement_complete.mp3";
inline constexpr const char* VICTORY = "Assets/Marigold/Bundles/Audio/Sound/victory.mp3";
inline constexpr const char* RESURRECTION = "Assets/Marigold/Bundles/Audio/Sound/resurrection.mp3";
// An asset location without folder or extension, played as a sound by the hard-level popup.
inline constexpr const char* GAME_START_HARD = "hard_animation";
}  // namespace Marigold::AudioPath
