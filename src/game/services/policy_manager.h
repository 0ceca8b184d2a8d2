// The privacy-policy gate. Placeholder until the policy window exists: the policy counts as accepted.
#pragma once

namespace starhold {

struct PolicyManager {
    static inline bool accepted = true;
};

}  // namespace starhold
