#pragma once
// The room feature's constants: design size, tutorial step kinds, remote keys, event ids and
// storage keys.
namespace RevadadIvi::Room::Define {

namespace Constant {
inline constexpr float DesignWidth = 1080.0f;
inline constexpr float DesignHeight = 1296.0f;
inline constexpr const char* TutorialNone = "none";
inline constexpr const char* TutorialDialog = "dialog";
inline constexpr const char* TutorialClickDialog = "click_dialog";
inline constexpr const char* TutorialHighLight = "high_light";
inline constexpr const char* TutorialClickBtn = "click_button";
inline constexpr const char* TutorialDragTo = "drag_to";
inline constexpr const char* TutorialWait = "wait";
}  // namespace Constant

namespace RemoteConfig {
inline constexpr const char* RELEASE_ROOM_GATEWAY_CONFIG = "release_room_gateway";
inline constexpr const char* QA_ROOM_GATEWAY_CONFIG = "qa_room_gateway";
inline constexpr const char* DEBUG_ROOM_GATEWAY_CONFIG = "debug_room_gateway";
}  // namespace RemoteConfig

// Every room event is dispatched synchronously.
namespace Event {
inline constexpr const char* ROOM_CONFIG_LOAD_COMPLETE = "ROOM_CONFIG_LOAD_COMPLETE";  // no arguments
inline constexpr const char* ROOM_INITIALIZE_COMPLETE = "ROOM_INITIALIZE_COMPLETE";    // no arguments
inline constexpr const char* ROOM_INITIALIZE_SUCCESS = "ROOM_INITIALIZE_SUCCESS";      // no arguments
inline constexpr const char* ROOM_PATCH_START_DRAG = "ROOM_PATCH_START_DRAG";          // RoomPatchPtr
inline constexpr const char* ROOM_PATCH_END_DRAG = "ROOM_PATCH_END_DRAG";              // RoomPatchPtr
inline constexpr const char* ROOM_ONE_PATCH_COMPLETE = "ROOM_ONE_PATCH_COMPLETE";      // RoomPatchPtr
inline constexpr const char* ROOM_REWARD_COLLECTED = "ROOM_REWARD_COLLECTED";          // no arguments
}  // namespace Event

namespace LocalStorage {
inline constexpr const char* ROOM_CONFIG_GENERATION = "ROOM_CONFIG_GENERATION";
inline constexpr const char* LOCAL_ROOM_CONFIG_DATA_LIST = "LOCAL_ROOM_CONFIG_DATA_LIST";
inline constexpr const char* PLAYING_ROOM_LEVEL_INDEX = "PLAYING_ROOM_LEVEL_INDEX";
inline constexpr const char* FIRST_UNLOCK_ROOM = "FIRST_UNLOCK_ROOM";
inline constexpr const char* FIRST_UNLOCK_ROOM_GUIDE_COMPLETED = "FIRST_UNLOCK_ROOM_GUIDE_COMPLETED";
// Per-room keys: prefix + "_" + asset id.
inline constexpr const char* ROOM_COMPLETE_REWARD_COLLECTED = "ROOM_COMPLETE_REWARD_COLLECTED_";
inline constexpr const char* ROOM_THUM_UNLOCK_ANIMATION_PLAYED = "ROOM_THUM_UNLOCK_ANIMATION_PLAYED_";
inline constexpr const char* ROOM_ENTERED = "ROOM_ENTERED";
inline constexpr const char* FIRST_GET_ROOM_OPEN_LEVEL = "first_get_room_open_level";
// A piece paid for whose move to the loose list may not be on disk yet: assetId + "/" + piece.
// Written in the same preference save as the payment; settled when the room next initialises.
inline constexpr const char* ROOM_PENDING_PURCHASE = "ROOM_PENDING_PURCHASE";
}  // namespace LocalStorage

}  // namespace RevadadIvi::Room::Define
