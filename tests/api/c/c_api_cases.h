/* SPDX-License-Identifier: MIT */
/* The C interface's test cases, written in C99 against pcscreen.h alone. Each case returns
 * null when it passes, or a message naming the failed check. */
#ifndef PCSCREEN_TESTS_C_API_CASES_H
#define PCSCREEN_TESTS_C_API_CASES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef const char* (*c_api_case_fn)(const char* temp_dir);

typedef struct c_api_case {
  const char* name;
  c_api_case_fn run;
} c_api_case;

extern const c_api_case c_api_cases[];
extern const size_t c_api_case_count;
/* What a port meets: misuse reports, popups, the safe attributes, key names, arguments. */
extern const c_api_case c_port_cases[];
extern const size_t c_port_case_count;

#ifdef __cplusplus
}
#endif

#endif
