/*
 * Turns a delay into an absolute wake time; the promise's engine must already be set.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"

namespace dravoline {

void wait_seconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::seconds;
  p.resume_at = p.engine->time().time() + seconds;
}

}  // namespace dravoline
