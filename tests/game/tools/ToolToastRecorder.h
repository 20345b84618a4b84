/*
 * Installs itself as the receiver of tool toasts when built and leaves none installed when
 * destroyed, appending each text to the caller's vector, which must outlive it.
 */
#pragma once
// Catches the texts of the tools' toasts while it lives.
#include <string>
#include <vector>

#include "game/tools/ToolToast.h"

class ToolToastRecorder : public Marigold::IToolToasts {
 public:
  explicit ToolToastRecorder(std::vector<std::string>& texts) : _texts(texts) { Marigold::ToolToast::Install(this); }
  ~ToolToastRecorder() override { Marigold::ToolToast::Install(nullptr); }
  ToolToastRecorder(const ToolToastRecorder&) = delete;
  ToolToastRecorder& operator=(const ToolToastRecorder&) = delete;

  void ShowToolToast(const std::string& text) override { _texts.push_back(text); }

 private:
  std::vector<std::string>& _texts;
};
