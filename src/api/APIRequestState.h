/*
 * Tells callers how far a request has got and how it ended.
 */
#pragma once

namespace api {

enum class APIRequestState { READY, IN_PROGRESS, SUCCESS, ERROR };

} // namespace api
