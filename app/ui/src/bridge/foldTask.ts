// A fold task as the fold commands answer it; the browser twin keeps its tasks in this shape.

export type TaskStatus = 'draft' | 'open' | 'working' | 'blocked' | 'review' | 'merged' | 'dropped';

export interface FoldNote {
  author: string;
  kind: 'progress' | 'question' | 'answer' | 'changes' | 'summary';
  body: string;
  createdAt: string;
}

export interface FoldTask {
  id: string;
  seq: number;
  title: string;
  body: string;
  status: TaskStatus;
  assignee: string | null;
  owner: string | null;
  createdBy: string;
  summary: string | null;
  commitSha: string | null;
  mergedSha: string | null;
  updatedAt: string;
  notes: FoldNote[];
}
