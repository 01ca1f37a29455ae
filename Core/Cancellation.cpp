/*
 * Rethrows the held exception to learn its type; a null pointer is no cancellation.
 */
#include "Core/Cancellation.h"

namespace korvel {

bool isCancellation(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace korvel
