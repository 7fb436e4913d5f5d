// SPDX-License-Identifier: MIT
#pragma once
namespace ondamere::platform {

// A render pass on the dialog's thread is at a point where it takes input (every 16th row). A
// scripted front end may deliver input or move its clock here; elsewhere nothing happens.
void passCheckpoint();
// A render pass has completed and shows its picture.
void passCompleted();

}  // namespace ondamere::platform
