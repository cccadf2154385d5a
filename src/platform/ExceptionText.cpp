#include "platform/ExceptionText.h"

#include <exception>
#include <new>

namespace zarvo {

std::string CurrentExceptionText()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

} // namespace zarvo
