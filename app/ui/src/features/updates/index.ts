export { UpdateStatusItem } from './UpdateStatusItem';
export { UpdateCard } from './UpdateCard';
export { UpdateOnboarding } from './UpdateOnboarding';
export { acceptStatus, cardOf, itemOf, onboardingDue, onboardingKey } from './model';
export type { Card, CardKind, StatusItem } from './model';
export { NoticeCard, NoticeSlot, keepFocus } from './NoticeCard';
