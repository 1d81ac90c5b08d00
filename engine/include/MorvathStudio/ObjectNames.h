#pragma once
// Names under which engine objects are created through the object factory
// (TObj::DoCreateObject / TObj::CreateObject<Interface>(name)).

namespace MorvathStudio {

// The studio creates these.
inline constexpr const char* ON_Project = "Project";                                        // IProject
inline constexpr const char* ON_AutoClassificationParamsProfilesServices =
    "Ellisar.AutoClassificationParamsProfilesServices";                                     // IAutoClassificationParamsProfilesServices
inline constexpr const char* ON_PageAnalysisParams = "Ellisar.PageAnalysisParams";          // FormLayout::IPageAnalysisParams
inline constexpr const char* ON_ImagePreprocessingParams = "Ellisar.ImagePreprocessingParams"; // IImagePreprocessingParams
inline constexpr const char* ON_LogoDatabase = "LogoDatabase";                              // ILogoDatabase
inline constexpr const char* ON_PreRecognitionParams = "PreRecognitionParams";              // IPreRecognitionParams
inline constexpr const char* ON_PredefinedLanguages = "PredefinedLanguages";                // IPredefinedLanguages
inline constexpr const char* ON_SupportedDateLanguages = "Ellisar.SupportedDateLanguages";  // ISupportedDateLanguages
inline constexpr const char* ON_ImageServices = "Image.ImageServices";                      // Image::IImageServices
inline constexpr const char* ON_ImageTransformationServices = "Image.ImageTransformationServices"; // Image::IImageTransformationServices
inline constexpr const char* ON_ExtensionsManager = "Image.ExtensionsManager";              // Image::IExtensionsManager
inline constexpr const char* ON_ImageModification = "Image.ImageModification";              // Image::IImageModification
inline constexpr const char* ON_Region = "Image.Region";                                    // Image::IRegion

// Engine modules create these from each other: an empty layout template and an empty
// classification tree (each also an ITemplateObject and IGenericNotifySource).
inline constexpr const char* ON_Template = "Ellisar.Template";                              // ITemplate
inline constexpr const char* ON_ClassificationTree = "Ellisar.ClassificationTree";          // IClassificationTree
// The layout-language compiler the model hands code and layout texts to.
inline constexpr const char* ON_LayoutCompiler = "Ellisar.LayoutCompiler";                  // ILayoutCompiler

} // namespace MorvathStudio
