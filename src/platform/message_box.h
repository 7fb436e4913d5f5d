// SPDX-License-Identifier: MIT
#pragma once
// Message boxes. The headless front end records them and answers from its script.
#include <functional>
#include <string>

namespace ondamere::platform {

enum class MessageIcon { None, Error, Warning, Information };

struct Window;

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
  Window* owner = nullptr;  // the window the box is modal to; null for none
};

// Shows a box with an OK button; returns the identifier of the button pressed (1 for OK).
int showMessageBox(const MessageBoxRequest& request);

// Replaces how boxes are shown (headless front ends, tests); an empty function restores the default.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
void setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace ondamere::platform
