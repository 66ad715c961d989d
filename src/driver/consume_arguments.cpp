/*
 * Steps the cursor past a function's arguments, guided by its signature string, and discards the
 * values.
 */
#include "driver/consume_arguments.hpp"

#include "pcscreen/function_codes.hpp"

namespace pcscreen::driver {

void consume_arguments(ArgCursor& args, std::int16_t code) {
  for (char kind : function_arguments(code)) {
    if (kind == 'p') {
      args.far_ptr();
    } else {
      args.word();
    }
  }
}

}  // namespace pcscreen::driver
