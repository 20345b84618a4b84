#pragma once
// Stand-in of the Gannet attribution SDK. Knobs ("stand_ins.gannet.*"): conversion_data (a JSON
// text; when set and a listener is given, it is delivered conversion_delay (1 s) after the start).
// Events and ad-revenue reports are appended to the channel log "gannet". The device id is made
// once and kept in the persistent data folder. The SDK's own log prints only in debug mode, and
// only the method and the length of its text.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine::Sdk {

// Receives the conversion results; the SDK calls it on the main thread.
class IConversionListener {
 public:
  virtual ~IConversionListener() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

enum class MediationNetwork { Orrin };

struct AdRevenueData {
  std::string monetizationNetwork;
  MediationNetwork mediationNetwork = MediationNetwork::Orrin;
  std::string currencyIso4217Code;
  double eventRevenue = 0;
};

class Gannet {
 public:
  // Entries of the conversion data.
  static constexpr const char* InstallStatusKey = "install_status";
  static constexpr const char* MediaSourceKey = "media_source";
  static constexpr const char* CampaignKey = "campaign";
  static constexpr const char* AdSetKey = "ad_set";
  static constexpr const char* AdKey = "ad_name";
  // The predefined revenue parameter of events.
  static constexpr const char* RevenueParameter = "revenue";

  static void SetIsDebug(bool isDebug);
  static void InitSdk(const std::string& devKey, const std::string& appId, std::weak_ptr<IConversionListener> listener);
  static void StartSdk();
  static std::string GetDeviceId();
  static void SendEvent(const std::string& name, const nlohmann::ordered_json& values);
  static void LogAdRevenue(const AdRevenueData& revenue, const nlohmann::ordered_json& parameters);
  static void Log(const std::string& method, const std::string& text);
  // The callback text as an object; an empty object when it is not a JSON object.
  static nlohmann::ordered_json CallbackStringToDictionary(const std::string& text);

  // Tests: conversion results arriving.
  static void DeliverConversion(const std::string& conversionData);
  static void DeliverConversionFailure(const std::string& error);
  static void DeliverAppOpen(const std::string& attributionData);
  static void DeliverAppOpenFailure(const std::string& error);
};

}  // namespace Engine::Sdk
