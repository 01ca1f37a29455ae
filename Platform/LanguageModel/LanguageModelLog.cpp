/*
 * Defines the category object behind the header's declaration, under the name LanguageModel.
 */
#include "Platform/LanguageModel/LanguageModelLog.h"

KORVEL_DEFINE_LOG(lcLanguageModel, "LanguageModel")
