#pragma once
// The base of every remote-configuration record. A record is a JSON object with one member per
// public field plus "enable", converted from one field list (THIRD_JSON_FIELDS, with `enable`
// listed first). Records are made with T::New() (or read with GetConfig<T>), which
// subscribes the new object to ThirdSDK::Callbacks::Remote::OnRemoteFetchComplete: it reacts at
// most once (FetchComplete), at the end of the first fetch of the process. Once that fetch has
// been reported, or once it is known that no fetch will come in this run, new objects are not
// subscribed and the pending subscriptions are dropped, so reads leave nothing behind.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "services/common/JsonFields.h"
#include "services/common/JsonParser.h"

namespace Third {

// The subscriptions of record objects.
class RecordSubscriptions {
 public:
  // True until Close().
  static bool IsOpen();
  // Adds the reaction to OnRemoteFetchComplete; 0 (nothing added) once closed.
  static int Add(std::function<void(bool)> reaction);
  static void Remove(int token);
  // Drops every pending subscription; later records are not subscribed.
  static void Close();
  static void ResetForTests();
};

class RemoteConfigRecord {
 public:
  virtual ~RemoteConfigRecord() = default;

  // Carried in every record's JSON; not read by the game.
  bool enable = true;

  // The record's remote key.
  virtual std::string GetKey() const { return "please overide me"; }
  // Puts back the default of every value that must not be taken as it came (a path segment that
  // is not a safe name, an address that is not absolute https), with an error log. Every read runs
  // it, so a cached text is checked as a fetched one is.
  virtual void CheckValues() {}

 protected:
  // The reaction to the end of the first fetch; the subscription is already gone.
  virtual void FetchComplete(bool /*success*/) {}

 private:
  template <class>
  friend class RemoteConfigBase;
  void React(bool success) {
    RecordSubscriptions::Remove(_subscription);
    _subscription = 0;
    FetchComplete(success);
  }
  int _subscription = 0;
};

template <class T>
class RemoteConfigBase : public RemoteConfigRecord {
 public:
  std::function<void(const T&)> OnValueChanged;  // not used by the game

  // A record with its defaults, subscribed.
  static std::shared_ptr<T> New() {
    auto record = std::make_shared<T>();
    Attach(record);
    return record;
  }
  // Subscribes an object made elsewhere (a read); the subscription keeps it alive until it reacts.
  static void Attach(const std::shared_ptr<T>& record) {
    auto& base = static_cast<RemoteConfigRecord&>(*record);
    base._subscription =
        RecordSubscriptions::Add([record](bool success) { static_cast<RemoteConfigRecord&>(*record).React(success); });
  }

  std::string ToJson() const { return JsonParser::ToJson(static_cast<const T&>(*this)); }
};

}  // namespace Third
