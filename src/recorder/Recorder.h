// SPDX-License-Identifier: MIT
#pragma once

#include "record/RecordPlan.h"
#include "services/Screen.h"

namespace orv {

// Records `request.rect` of the screen into request.output until the
// duration is reached or *request.stop is set, and finishes the file in
// every case it can: a full disk or a failing encoder ends the recording
// early with the frames written so far (result.message says why).
RecordResult RecordScreen(IScreen& screen, const RecordRequest& request);

} // namespace orv
