#pragma once

#include "api/APIEntity2.h"

namespace api::namespace_ {

// The help endpoints; a plain group without `one` and `list`.
class Help {
public:
    const APIEntity2 getFaqs{"help/GetFaqs"};
    const APIEntity2 sendSupportEmail{"help/SendSupportEmail"};
};

} // namespace api::namespace_
